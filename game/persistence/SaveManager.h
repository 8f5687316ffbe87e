#pragma once

#include "engine/core/Component.h"

namespace kitefight {

class DataControllerSO;
class FloatEventChannelSO;
class SaveSystem;
class VoidEventChannelSO;

// Loads the player's progress when the persistent managers come up, and writes it whenever the
// save channel is raised.
//
// On creation: reads the save (SaveSystem::LoadSaveDataFromDisk) and logs "has saved data = True"
// or "... = False"; applies the record to the player data, or on a new game sets the new-game
// values (no consent, no rewarded ad, both volumes 1) and writes a first file; either way the player
// data is then marked loaded. Last it announces the music volume, then the effects volume, on the
// two volume channels for the audio manager.
class SaveManager : public engine::Component {
public:
    // The save channel: each raise writes the save file.
    VoidEventChannelSO* SaveDataEvent = nullptr;
    DataControllerSO* _dataController = nullptr;
    SaveSystem* _saveSystem = nullptr;
    FloatEventChannelSO* _changeMusicVolumeEventChannel = nullptr;
    FloatEventChannelSO* _changeSFXVolumeEventChannel = nullptr;

    // What the start-up read found (not stored).
    bool hasSavedData = false;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SaveData();
    void SetCurrentSettings();
};

}  // namespace kitefight
