#pragma once

#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameBuilder.h"

namespace engine::sdl {

class SdlWindow;

// Draws the world into the window at the Draw stage of every frame: builds the frame's draw list
// and presents it. Registers with the current world for its lifetime.
class SdlPresenter final : public WorldService {
public:
    explicit SdlPresenter(SdlWindow& window);
    ~SdlPresenter() override;
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    void OnStage(FrameStage stage) override;
    // The last frame's drawing (the script runner's screenshots reuse it).
    const DrawList& lastFrame() const { return _list; }

private:
    SdlWindow& _window;
    FrameBuilder _builder;
    DrawList _list;
    bool _registered = false;
};

}  // namespace engine::sdl
