#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"

namespace engine {
class Sprite;
}

namespace kitefight {

class EnvironmentSO;

// The player data: current choices, run-time flags and the persisted progress. One asset, shared
// by every scene for the whole run. Nothing here writes the save file.
class DataControllerSO : public engine::Asset {
public:
    using IdList = std::vector<std::string>;

    // The JSON form of a field's value. A picture or an item is its asset name, or null when unset.
    enum class FieldType { Bool, Integer, Number, Name, Color, NameList };

    // One field of the player data, by the name the save record and the script runner give it.
    struct Field {
        const char* name;
        FieldType type;
        nlohmann::json (*get)(const DataControllerSO&);
        // Only the persisted fields can be set from their JSON form; null for run-time state.
        void (*set)(DataControllerSO&, const nlohmann::json&);

        // Whether `value` is a JSON value of this field's type (and, for set, in range).
        bool Accepts(const nlohmann::json& value) const;
    };

    // Every field of the player data, each once.
    static std::span<const Field> Fields();
    static const Field* FindField(std::string_view name);

    DataControllerSO();

    // Picture of the kite the player chose.
    engine::Sprite* selectedKite = nullptr;
    EnvironmentSO* selectedEnvironment = nullptr;
    // Colour of the player's string (the chosen reel's colour).
    engine::Color selectedReelColor{0.0f, 0.0f, 0.0f, 0.0f};
    // Zero-based level to play, 0 to 9.
    int32_t selectedLevel = 0;
    bool isRewardedAdLoaded = false;
    // Tutorial prompts are still to be shown (persisted).
    bool showTutorial = true;
    // The saved data, or the new-game values, have been applied.
    bool isDataLoaded = false;
    // The menu start music has been started in this run.
    bool isMusicPlaying = false;

    // The identifier lists are the live list objects: adding to one changes the asset's list.
    IdList& UnlockedKiteIds() { return *_unlockedKiteIds; }
    IdList& UnlockedReelIds() { return *_unlockedReelIds; }
    IdList& UnlockedEnvironmentIds() { return *_unlockedEnvironmentIds; }
    // The same list objects as shared handles, for a record that must hold the very same lists.
    const std::shared_ptr<IdList>& SharedUnlockedKiteIds() const { return _unlockedKiteIds; }
    const std::shared_ptr<IdList>& SharedUnlockedReelIds() const { return _unlockedReelIds; }
    const std::shared_ptr<IdList>& SharedUnlockedEnvironmentIds() const { return _unlockedEnvironmentIds; }

    float MusicVolume() const { return _musicVolume; }
    float SfxVolume() const { return _sfxVolume; }
    bool HasPrivacyPolicyConsent() const { return _hasPrivacyPolicyConsent; }
    int32_t UnlockedLevels() const { return _unlockedLevels; }

    // Stores the two normalised volumes; the mixer is not touched and nothing is written.
    void SaveAudioSettings(float newMusicVolume, float newSfxVolume);
    void SetUnlockedLevels(int32_t value) { _unlockedLevels = value; }
    void SetPrivacyPolicyConsentStatus(bool status) { _hasPrivacyPolicyConsent = status; }

    // Copies the persisted fields from a save record, in this order: the two volumes; the three
    // identifier lists (the record's list objects themselves, so the asset and the record share
    // them afterwards); the unlocked levels; the tutorial flag; the privacy consent; then marks the
    // data as loaded. A list the record never had is made here and given to both.
    //
    // The record names its fields like the asset (`_musicVolume`, `_unlockedKiteIds`, ...,
    // `showTutorial`) and holds its lists as std::shared_ptr<std::vector<std::string>>.
    template <class SaveRecord>
    void LoadSavedSettings(SaveRecord& savedFile);

private:
    static void ShareList(std::shared_ptr<IdList>& recordList, std::shared_ptr<IdList>& ownList);

    std::shared_ptr<IdList> _unlockedKiteIds;
    std::shared_ptr<IdList> _unlockedReelIds;
    std::shared_ptr<IdList> _unlockedEnvironmentIds;
    float _musicVolume = 0.0f;
    float _sfxVolume = 0.0f;
    bool _hasPrivacyPolicyConsent = false;
    int32_t _unlockedLevels = 0;
};

template <class SaveRecord>
void DataControllerSO::LoadSavedSettings(SaveRecord& savedFile) {
    static_assert(
        std::is_same_v<std::remove_cvref_t<decltype(savedFile._unlockedKiteIds)>, std::shared_ptr<IdList>>,
        "the save record holds its identifier lists as shared lists");
    _musicVolume = savedFile._musicVolume;
    _sfxVolume = savedFile._sfxVolume;
    ShareList(savedFile._unlockedKiteIds, _unlockedKiteIds);
    ShareList(savedFile._unlockedReelIds, _unlockedReelIds);
    ShareList(savedFile._unlockedEnvironmentIds, _unlockedEnvironmentIds);
    _unlockedLevels = savedFile._unlockedLevels;
    showTutorial = savedFile.showTutorial;
    _hasPrivacyPolicyConsent = savedFile._hasPrivacyPolicyConsent;
    isDataLoaded = true;
}

}  // namespace kitefight
