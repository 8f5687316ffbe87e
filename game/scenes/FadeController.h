#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
}

namespace kitefight {

class FadeEventChannelSO;

// Tints a full-screen image on the fade channel: towards opaque black before a scene change and back
// to transparent after it. The colour tween is blendable, so a fade that starts while another is
// still running adds to it instead of jumping: the image always ends at the sum of the requests.
class FadeController : public engine::Component {
public:
    // Scene settings.
    engine::Image* fadeImage = nullptr;
    FadeEventChannelSO* fadeChannel = nullptr;

    // The handler on the fade channel. `fadeIn` is not needed: the target colour gives the direction.
    void Fade(bool fadeIn, float duration, engine::Color color);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kitefight
