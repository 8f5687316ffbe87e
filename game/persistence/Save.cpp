/*
 * Turns the player's record into one JSON object and back. The kFields table drives both
 * directions: ToJson walks it to write each field, and LoadFromJson walks it to look up the parsed
 * keys, passing each value found to Apply for type and range checks. A refused value becomes a
 * note and its field stays as it was, while a text that does not parse to an object fails the
 * whole read before a field is touched. SaveData refreshes the plain values from the player data
 * and has to run before ToJson for the text to be current.
 */
#include "game/persistence/Save.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>

#include "game/core/DataControllerSO.h"

namespace kitefight {

namespace {

using nlohmann::json;

// Three bytes long, so offsets in a text that starts with it shift by 3 once it is cut off.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Decides which member pointer of a Field is used and which checks apply. Level and Volume are
// both JSON numbers, but a level must be whole.
enum class Kind { List, Level, Volume, Flag };

// The record's fields in file order: key, kind and where the value lives.
struct Field {
    // Used for writing and for lookup alike. After a rename, existing files would no longer fill
    // the field, because their old key counts as unknown.
    const char* key;
    Kind kind;
    // Of the four pointers, the one that matches `kind` must be set: Apply and ToJson go through
    // it without a null check.
    std::shared_ptr<Save::IdList> Save::*list = nullptr;
    int32_t Save::*integer = nullptr;
    float Save::*number = nullptr;
    bool Save::*flag = nullptr;
};

// The initialisers are positional, so the nullptrs pad each row up to the pointer its kind needs.
// Row order is the key order in the written text.
const Field kFields[] = {
    {"_unlockedKiteIds", Kind::List, &Save::_unlockedKiteIds},
    {"_unlockedReelIds", Kind::List, &Save::_unlockedReelIds},
    {"_unlockedEnvironmentIds", Kind::List, &Save::_unlockedEnvironmentIds},
    {"_unlockedLevels", Kind::Level, nullptr, &Save::_unlockedLevels},
    {"_musicVolume", Kind::Volume, nullptr, nullptr, &Save::_musicVolume},
    {"_sfxVolume", Kind::Volume, nullptr, nullptr, &Save::_sfxVolume},
    {"_hasPrivacyPolicyConsent", Kind::Flag, nullptr, nullptr, nullptr, &Save::_hasPrivacyPolicyConsent},
    {"showTutorial", Kind::Flag, nullptr, nullptr, nullptr, &Save::showTutorial},
};

// The float's shortest decimal form, as a double: 0.3f is written 0.3, not 0.30000001192092896,
// and reads back as the same float.
double ShortestDouble(float value) {
    // JSON has no NaN or infinity. The library would write null, which Apply refuses as a volume
    // on the next read.
    if (!std::isfinite(value)) return 0.0;
    const std::string text = fmt::format("{}", value);
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

// Names a value for a note. Strings, lists and objects are given by type alone, so their contents
// do not end up in the message.
std::string Describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return "the number " + value.dump();
        default:
            return "an unknown value";
    }
}

std::string Ignored(const char* key, std::string_view expected, const std::string& actual) {
    return fmt::format("{} must be {}, not {}; it is ignored", key, expected, actual);
}

// For a level of 12 this gives "_unlockedLevels 12 is outside 0 to 9; 9 is used".
std::string OutOfRange(const char* key, const json& value, std::string_view low, std::string_view high,
                       const std::string& used) {
    return fmt::format("{} {} is outside {} to {}; {} is used", key, value.dump(), low, high, used);
}

// Applies one key's value to the record; a problem goes to `notes`.
void Apply(Save& save, const Field& field, const json& value, std::vector<std::string>& notes) {
    switch (field.kind) {
        case Kind::List: {
            if (!value.is_array()) {
                notes.push_back(Ignored(field.key, "a list of strings", Describe(value)));
                return;
            }
            // Filled apart from the record, so one bad element leaves the old list whole: ["a", 5]
            // is refused entirely, with a note about "a list holding the number 5".
            Save::IdList ids;
            ids.reserve(value.size());
            for (const json& id : value) {
                if (!id.is_string()) {
                    notes.push_back(
                        Ignored(field.key, "a list of strings", "a list holding " + Describe(id)));
                    return;
                }
                ids.push_back(id.get<std::string>());
            }
            std::shared_ptr<Save::IdList>& list = save.*field.list;
            if (list) {
                *list = std::move(ids);  // the same list object: whoever shares it sees the contents
            } else {
                list = std::make_shared<Save::IdList>(std::move(ids));
            }
            return;
        }
        case Kind::Level: {
            if (!value.is_number()) {
                notes.push_back(Ignored(field.key, "a whole number", Describe(value)));
                return;
            }
            const double number = value.get<double>();
            // A whole value written with a fraction part is accepted: 5.0 gives level 5, while 4.5
            // is refused.
            if (value.is_number_float() && number != std::floor(number)) {
                notes.push_back(Ignored(field.key, "a whole number", Describe(value)));
                return;
            }
            // The range is tested on the double, before narrowing. Casting 1e12 straight to
            // int32_t would be undefined; here it becomes 9, and -3 becomes 0.
            const bool below = number < 0.0;
            const bool above = number > static_cast<double>(Save::kHighestLevel);
            const int32_t level = below ? 0 : above ? Save::kHighestLevel : static_cast<int32_t>(number);
            if (below || above)
                notes.push_back(OutOfRange(field.key, value, "0", std::to_string(Save::kHighestLevel),
                                           std::to_string(level)));
            save.*field.integer = level;
            return;
        }
        case Kind::Volume: {
            if (!value.is_number()) {
                notes.push_back(Ignored(field.key, "a number", Describe(value)));
                return;
            }
            const double number = value.get<double>();
            // Both ends are valid and pass without a note; 1.5 is stored as 1 and -0.2 as 0.
            if (number < 0.0 || number > 1.0) {
                const float used = number < 0.0 ? 0.0f : 1.0f;
                notes.push_back(OutOfRange(field.key, value, "0", "1", used == 0.0f ? "0" : "1"));
                save.*field.number = used;
                return;
            }
            save.*field.number = static_cast<float>(number);
            return;
        }
        case Kind::Flag:
            // Numbers such as 0 and 1 do not count as flags. The check also keeps get<bool> from
            // throwing, since Apply runs outside the try block in LoadFromJson.
            if (!value.is_boolean()) {
                notes.push_back(Ignored(field.key, "true or false", Describe(value)));
                return;
            }
            save.*field.flag = value.get<bool>();
            return;
    }
}

}  // namespace

void Save::SaveData(const DataControllerSO& data) {
    _musicVolume = data.MusicVolume();
    _sfxVolume = data.SfxVolume();
    _unlockedLevels = data.UnlockedLevels();
    _hasPrivacyPolicyConsent = data.HasPrivacyPolicyConsent();
    showTutorial = data.showTutorial;
}

std::string Save::ToJson() const {
    // The ordered variant keeps insertion order; plain json would sort the keys by name.
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    for (const Field& field : kFields) {
        switch (field.kind) {
            case Kind::List: {
                const auto& list = this->*field.list;
                // An absent list is written as [] because Apply would refuse null for a list when
                // reading it back.
                record[field.key] = list ? nlohmann::ordered_json(*list) : nlohmann::ordered_json::array();
                break;
            }
            case Kind::Level:
                record[field.key] = this->*field.integer;
                break;
            case Kind::Volume:
                record[field.key] = ShortestDouble(this->*field.number);
                break;
            case Kind::Flag:
                record[field.key] = this->*field.flag;
                break;
        }
    }
    // An identifier that is not valid UTF-8 is written with replacement characters, not thrown.
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool Save::LoadFromJson(std::string_view text, ReadReport* report) {
    ReadReport local;
    ReadReport& out = report ? *report : local;
    // Clears a report the caller reuses, so no notes from an earlier read remain.
    out = ReadReport{};
    // Handled before parsing, which would report an empty text as an error. Callers tell this case
    // from a real read by `empty`.
    if (text.empty()) {
        out.empty = true;
        return true;
    }
    // Added to the parser's position so the message counts from the start of the original text: an
    // error at the first byte after the mark gives 3 + 1 - 1 = 3.
    size_t skipped = 0;
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        skipped = kByteOrderMark.size();
        out.notes.push_back("a byte-order mark before the record is ignored");
        text.remove_prefix(kByteOrderMark.size());
    }

    // Parse all of it before changing anything, so a bad text leaves the record as it was.
    std::set<std::string> seen;
    // The parsed object holds one value per key, so repeats can only be noticed while parsing.
    std::set<std::string> repeated;
    // Depth 1 limits the check to keys of the outermost object. Returning true keeps every parsed
    // value.
    const json::parser_callback_t noteRepeats = [&](int depth, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::key && depth == 1) {
            std::string key = parsed.get<std::string>();
            if (!seen.insert(key).second) repeated.insert(std::move(key));
        }
        return true;
    };
    json parsed;
    // parse_error derives from json::exception, so its handler has to stand first or the byte
    // position would be lost.
    try {
        parsed = json::parse(text.begin(), text.end(), noteRepeats);
    } catch (const json::parse_error& error) {
        // The parser counts from 1; the message gives the offset into the file.
        out.error = fmt::format("it is not valid JSON (error at byte {})", skipped + error.byte - 1);
        return false;
    } catch (const json::exception&) {
        out.error = "it holds a number too large to be finite";
        return false;
    }
    // Valid JSON of another type ends here: the text 5 gives "it is not a JSON object but the
    // number 5".
    if (!parsed.is_object()) {
        out.error = "it is not a JSON object but " + Describe(parsed);
        return false;
    }

    // From here on the read succeeds, and bad values only add notes. Going by the table rather
    // than the parsed object passes over unknown keys and puts the notes in table order.
    for (const Field& field : kFields) {
        if (repeated.count(field.key))
            out.notes.push_back(fmt::format("{} is given more than once; the last value is used", field.key));
        const auto it = parsed.find(field.key);
        if (it != parsed.end()) Apply(*this, field, *it, out.notes);
    }
    return true;
}

}  // namespace kitefight
