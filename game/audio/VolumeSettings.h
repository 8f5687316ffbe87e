#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Slider;
class Transform;
}  // namespace engine

namespace kitefight {

class DataControllerSO;
class FloatEventChannelSO;
class VoidEventChannelSO;

// The volume settings dialog: a music and an effects slider (0 to 1). Moving one stores both
// volumes in the player data and raises the matching volume channel, so the mixer follows at
// once; the save channel is raised once the sliders have rested for kSaveAfterSeconds, and when the
// dialog closes, so the values reach the save file even when the game is left with the dialog open.
// Its tweens and that wait run on real time: the dialog also opens over a paused level. The fields
// are scene settings.
class VolumeSettings : public engine::Component {
public:
    static constexpr float kDialogSeconds = 0.3f;
    // Real seconds a changed volume waits, unchanged, before it is saved: a drag is saved once.
    static constexpr float kSaveAfterSeconds = 0.5f;

    DataControllerSO* dataController = nullptr;
    engine::Slider* musicSlider = nullptr;
    engine::Slider* sfxSlider = nullptr;
    FloatEventChannelSO* musicVolumeChannel = nullptr;
    FloatEventChannelSO* sfxVolumeChannel = nullptr;
    VoidEventChannelSO* saveDataChannel = nullptr;
    engine::GameObject* panel = nullptr;
    engine::Transform* dialog = nullptr;

    // Shows the panel with the sliders at the stored volumes.
    void Show();
    // Saves and hides the panel.
    void Hide();
    bool isShown() const;

    void OnMusicVolumeChanged(float value);
    void OnSfxVolumeChanged(float value);

protected:
    void Awake() override;
    void Update() override;

private:
    void Changed();
    void Save();

    bool _unsaved = false;
    float _sinceChange = 0.f;
};

}  // namespace kitefight
