#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kitefight {

class DataControllerSO;

// The player's progress that survives a restart: one plain record, stored as one compact JSON
// object whose keys are these field names, in this order. A new game with default settings reads
//   {"_unlockedKiteIds":[],"_unlockedReelIds":[],"_unlockedEnvironmentIds":[],"_unlockedLevels":0,
//    "_musicVolume":1.0,"_sfxVolume":1.0,"_hasPrivacyPolicyConsent":false,"showTutorial":true}
// (on one line). There is no version number: a reader ignores keys it does not know, and keys that
// are missing leave the record's current values in place.
//
// A new record sets nothing: the lists are absent (written as []), numbers 0, flags false.
class Save {
public:
    using IdList = std::vector<std::string>;

    // Held as shared lists: after DataControllerSO::LoadSavedSettings the player data and the
    // record hold the very same list objects, so an identifier added through the player data
    // reaches the file at the next write.
    std::shared_ptr<IdList> _unlockedKiteIds;
    std::shared_ptr<IdList> _unlockedReelIds;
    std::shared_ptr<IdList> _unlockedEnvironmentIds;
    int32_t _unlockedLevels = 0;
    float _musicVolume = 0.0f;
    float _sfxVolume = 0.0f;
    bool _hasPrivacyPolicyConsent = false;
    bool showTutorial = false;

    // Levels are 0 to 9; volumes are normalised 0 to 1. A file with values outside is brought into
    // range when read.
    static constexpr int32_t kHighestLevel = 9;

    // What reading a text found, for the caller to report with the file's name.
    struct ReadReport {
        // The text was not a JSON object (or was too deeply nested); the record was left as it was.
        std::string error;
        // Values that were ignored or brought into range, keys that appeared twice, a byte-order
        // mark: the record took the rest.
        std::vector<std::string> notes;
        // The text was empty: nothing was read, which is not an error.
        bool empty = false;
    };

    // Copies the persisted values from the player data: both volumes, the unlocked levels, the
    // privacy consent and the tutorial flag. The lists are not copied (they are shared, above).
    void SaveData(const DataControllerSO& data);

    // The record in its file form: compact UTF-8 JSON, no byte-order mark, nothing around it.
    std::string ToJson() const;

    // Overwrites the record from JSON text:
    // - empty text changes nothing (and is no error);
    // - otherwise the text must be one JSON object, else nothing changes and false is returned;
    // - each key naming a field replaces it: an array of strings replaces the list's contents
    //   (in the list object itself, so a list shared with the player data sees it), a number or a
    //   bool replaces the value;
    // - absent keys keep their values, unknown keys are ignored, a value of the wrong type is
    //   ignored (the field keeps its value) and noted, levels and volumes out of range are brought
    //   into range and noted; of a key given twice the last value counts.
    bool LoadFromJson(std::string_view json, ReadReport* report = nullptr);
};

}  // namespace kitefight
