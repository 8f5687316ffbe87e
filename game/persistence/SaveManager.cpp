/*
 * Settles the player data at start-up, from the save or from new-game values, and writes it again
 * on request. Awake raises the volume channels after that choice, so listeners receive the values
 * now in force. The save channel reaches SaveData only between OnEnable and OnDisable.
 */
#include "game/persistence/SaveManager.h"

#include "engine/log/Log.h"
#include "game/core/DataControllerSO.h"
#include "game/core/FloatEventChannelSO.h"
#include "game/core/VoidEventChannelSO.h"
#include "game/persistence/SaveSystem.h"

namespace kitefight {

void SaveManager::Awake() {
    hasSavedData = _saveSystem->LoadSaveDataFromDisk();
    engine::Log::Info("has saved data = {}", hasSavedData ? "True" : "False");
    if (hasSavedData) {
        _dataController->LoadSavedSettings(_saveSystem->saveData);
    } else {
        // A new game: everything else keeps the player data's own starting values.
        _dataController->SetPrivacyPolicyConsentStatus(false);
        _dataController->isRewardedAdLoaded = false;
        // Consent and volumes must be set before SaveDataToDisk below, which copies them from the
        // player data into the first file.
        _dataController->SaveAudioSettings(1.0f, 1.0f);
        // Ends the wait in InitializationLoader::WaitToLoadData, which then reads the consent.
        _dataController->isDataLoaded = true;
        _saveSystem->SaveDataToDisk();
    }
    SetCurrentSettings();
}

void SaveManager::OnEnable() { SaveDataEvent->OnEventRaised.Add(this, &SaveManager::SaveData); }

void SaveManager::OnDisable() { SaveDataEvent->OnEventRaised.Remove(this, &SaveManager::SaveData); }

void SaveManager::SaveData() { _saveSystem->SaveDataToDisk(); }

void SaveManager::SetCurrentSettings() {
    _changeMusicVolumeEventChannel->RaiseEvent(_dataController->MusicVolume());
    _changeSFXVolumeEventChannel->RaiseEvent(_dataController->SfxVolume());
}

}  // namespace kitefight
