/*
 * Keeps the two sliders, the stored volumes and the volume channels in step. A slider move runs
 * its handler, which stores the volumes, raises that slider's channel and calls Changed();
 * Update() then counts the quiet time and calls Save() once it is long enough. Hide() saves
 * without waiting.
 */
#include "game/audio/VolumeSettings.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"
#include "game/core/DataControllerSO.h"
#include "game/core/FloatEventChannelSO.h"
#include "game/core/VoidEventChannelSO.h"

namespace kitefight {

void VolumeSettings::Awake() {
    // Bound for the component's whole life (not only while enabled): the sliders live inside the
    // panel this component shows and hides.
    if (musicSlider) musicSlider->onValueChanged.Add(this, &VolumeSettings::OnMusicVolumeChanged);
    if (sfxSlider) sfxSlider->onValueChanged.Add(this, &VolumeSettings::OnSfxVolumeChanged);
}

bool VolumeSettings::isShown() const { return panel && panel->activeSelf(); }

void VolumeSettings::Show() {
    // Setting the values without notifying keeps the change handlers from running, so opening the
    // dialog does not count as a change to be saved.
    if (musicSlider) musicSlider->SetValueWithoutNotify(dataController->MusicVolume());
    if (sfxSlider) sfxSlider->SetValueWithoutNotify(dataController->SfxVolume());
    panel->SetActive(true);
    if (dialog) {
        dialog->SetLocalScale(engine::Vector3{0.6f, 0.6f, 0.6f});
        engine::DoScale(*dialog, 1.0f, kDialogSeconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
    }
}

void VolumeSettings::Hide() {
    if (!isShown()) return;
    Save();
    panel->SetActive(false);
}

void VolumeSettings::Update() {
    if (!_unsaved) return;
    _sinceChange += engine::Time::unscaledDeltaTime();
    if (_sinceChange >= kSaveAfterSeconds) Save();
}

void VolumeSettings::Changed() {
    _unsaved = true;
    // Each change restarts the wait: moves 0.3 s apart never reach the 0.5 s limit.
    _sinceChange = 0.f;
}

void VolumeSettings::Save() {
    _unsaved = false;
    if (saveDataChannel) saveDataChannel->RaiseEvent();
}

void VolumeSettings::OnMusicVolumeChanged(float value) {
    // The call takes both volumes, so the other one is passed back as stored.
    dataController->SaveAudioSettings(value, dataController->SfxVolume());
    if (musicVolumeChannel) musicVolumeChannel->RaiseEvent(value);
    Changed();
}

void VolumeSettings::OnSfxVolumeChanged(float value) {
    dataController->SaveAudioSettings(dataController->MusicVolume(), value);
    if (sfxVolumeChannel) sfxVolumeChannel->RaiseEvent(value);
    Changed();
}

}  // namespace kitefight
