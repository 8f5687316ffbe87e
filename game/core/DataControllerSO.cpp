/*
 * Describes the data record as a table of named fields, so that code handling JSON can work
 * through the table instead of knowing each member. A row holds a name, a type, a function that
 * reads the member into JSON and, for some fields, one that writes it back. Fields and FindField
 * give access to the rows, and Accepts tells whether a JSON value fits a row's type. The rest sets
 * up the unlocked lists, stores the volumes and lets two owners share one list.
 */
#include "game/core/DataControllerSO.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/render/Sprite.h"
#include "game/core/EnvironmentSO.h"

namespace kitefight {

using nlohmann::json;

namespace {

// No selection becomes JSON null, which Accepts allows for a Name field.
json NameOf(const engine::Asset* asset) { return asset ? json(asset->name()) : json(nullptr); }

json ListOf(const std::shared_ptr<DataControllerSO::IdList>& list) {
    return list ? json(*list) : json::array();
}

// A null last entry marks a field that can be read but not written. The writers convert with get,
// which throws on a wrong JSON type, so check a value with Accepts first. SaveAudioSettings sets
// both volumes at once, so each volume's writer passes the other's current value along.
constexpr DataControllerSO::Field kFields[] = {
    {"selectedKite", DataControllerSO::FieldType::Name,
     [](const DataControllerSO& d) { return NameOf(d.selectedKite); }, nullptr},
    {"selectedEnvironment", DataControllerSO::FieldType::Name,
     [](const DataControllerSO& d) { return NameOf(d.selectedEnvironment); }, nullptr},
    {"selectedReelColor", DataControllerSO::FieldType::Color,
     [](const DataControllerSO& d) {
         const engine::Color& c = d.selectedReelColor;
         return json::array({c.r, c.g, c.b, c.a});
     },
     nullptr},
    {"selectedLevel", DataControllerSO::FieldType::Integer,
     [](const DataControllerSO& d) { return json(d.selectedLevel); }, nullptr},
    {"isRewardedAdLoaded", DataControllerSO::FieldType::Bool,
     [](const DataControllerSO& d) { return json(d.isRewardedAdLoaded); }, nullptr},
    {"showTutorial", DataControllerSO::FieldType::Bool,
     [](const DataControllerSO& d) { return json(d.showTutorial); },
     [](DataControllerSO& d, const json& v) { d.showTutorial = v.get<bool>(); }},
    {"isDataLoaded", DataControllerSO::FieldType::Bool,
     [](const DataControllerSO& d) { return json(d.isDataLoaded); }, nullptr},
    {"isMusicPlaying", DataControllerSO::FieldType::Bool,
     [](const DataControllerSO& d) { return json(d.isMusicPlaying); }, nullptr},
    {"_unlockedKiteIds", DataControllerSO::FieldType::NameList,
     [](const DataControllerSO& d) { return ListOf(d.SharedUnlockedKiteIds()); },
     [](DataControllerSO& d, const json& v) { d.UnlockedKiteIds() = v.get<DataControllerSO::IdList>(); }},
    {"_unlockedReelIds", DataControllerSO::FieldType::NameList,
     [](const DataControllerSO& d) { return ListOf(d.SharedUnlockedReelIds()); },
     [](DataControllerSO& d, const json& v) { d.UnlockedReelIds() = v.get<DataControllerSO::IdList>(); }},
    {"_unlockedEnvironmentIds", DataControllerSO::FieldType::NameList,
     [](const DataControllerSO& d) { return ListOf(d.SharedUnlockedEnvironmentIds()); },
     [](DataControllerSO& d, const json& v) {
         d.UnlockedEnvironmentIds() = v.get<DataControllerSO::IdList>();
     }},
    {"_musicVolume", DataControllerSO::FieldType::Number,
     [](const DataControllerSO& d) { return json(d.MusicVolume()); },
     [](DataControllerSO& d, const json& v) { d.SaveAudioSettings(v.get<float>(), d.SfxVolume()); }},
    {"_sfxVolume", DataControllerSO::FieldType::Number,
     [](const DataControllerSO& d) { return json(d.SfxVolume()); },
     [](DataControllerSO& d, const json& v) { d.SaveAudioSettings(d.MusicVolume(), v.get<float>()); }},
    {"_hasPrivacyPolicyConsent", DataControllerSO::FieldType::Bool,
     [](const DataControllerSO& d) { return json(d.HasPrivacyPolicyConsent()); },
     [](DataControllerSO& d, const json& v) { d.SetPrivacyPolicyConsentStatus(v.get<bool>()); }},
    {"_unlockedLevels", DataControllerSO::FieldType::Integer,
     [](const DataControllerSO& d) { return json(d.UnlockedLevels()); },
     [](DataControllerSO& d, const json& v) { d.SetUnlockedLevels(v.get<int32_t>()); }},
};

// The type test comes first because get<double> throws on a value such as a string. Whole numbers
// count as numbers too.
bool IsFiniteNumber(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

}  // namespace

bool DataControllerSO::Field::Accepts(const json& value) const {
    switch (type) {
        case FieldType::Bool:
            return value.is_boolean();
        case FieldType::Integer:
            // Unsigned values are compared as uint64_t first: read as int64_t,
            // 18446744073709551615 would turn into -1 and pass the range test below.
            if (value.is_number_unsigned())
                return value.get<uint64_t>() <= std::numeric_limits<int32_t>::max();
            // A number with a decimal point, even 3.0, is a float in JSON and is refused.
            return value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                   value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
        case FieldType::Number:
            // Within a float's range, so that storing it is defined.
            return IsFiniteNumber(value) &&
                   std::fabs(value.get<double>()) <= std::numeric_limits<float>::max();
        case FieldType::Name:
            return value.is_string() || value.is_null();
        case FieldType::Color:
            // Exactly four parts, matching the r, g, b, a array the reader writes. They must be
            // finite, but are not held to 0..1.
            if (!value.is_array() || value.size() != 4) return false;
            for (const json& c : value)
                if (!IsFiniteNumber(c)) return false;
            return true;
        // An empty list is accepted, and neither duplicates nor unknown ids are checked here.
        case FieldType::NameList:
            if (!value.is_array()) return false;
            for (const json& id : value)
                if (!id.is_string()) return false;
            return true;
    }
    // Reached only when type holds none of the listed values; such a field accepts nothing.
    return false;
}

std::span<const DataControllerSO::Field> DataControllerSO::Fields() { return kFields; }

// Exact, case-sensitive match, leading underscore included; null for an unknown name. The pointer
// leads into the static table, so it stays valid and must not be freed.
const DataControllerSO::Field* DataControllerSO::FindField(std::string_view name) {
    for (const Field& field : kFields)
        if (name == field.name) return &field;
    return nullptr;
}

// The lists start empty but never null, so they can be used before any record is attached.
DataControllerSO::DataControllerSO()
    : _unlockedKiteIds(std::make_shared<IdList>()),
      _unlockedReelIds(std::make_shared<IdList>()),
      _unlockedEnvironmentIds(std::make_shared<IdList>()) {}

// Stores both values as given, without clamping.
void DataControllerSO::SaveAudioSettings(float newMusicVolume, float newSfxVolume) {
    _musicVolume = newMusicVolume;
    _sfxVolume = newSfxVolume;
}

// Makes both pointers own the same list, so a later change through one is seen through the other.
// The record's list wins: with A in ownList and B in recordList, both end up with B, and A is not
// merged in. A missing record list is first created empty.
void DataControllerSO::ShareList(std::shared_ptr<IdList>& recordList, std::shared_ptr<IdList>& ownList) {
    if (!recordList) recordList = std::make_shared<IdList>();
    ownList = recordList;
}

}  // namespace kitefight
