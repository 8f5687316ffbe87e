/*
 * Turns a script's text into a checked list of steps, or into one message that says what is wrong
 * and where. Load reads a regular file of bounded size and hands it to Parse, which has Reader
 * build the JSON document and then takes the top-level array element by element. ParseStep finds
 * the step's row in kStepKinds, CheckKeys holds the step against that row, and only then does the
 * row's parse function run, since it reads required keys without looking again. Messages travel up
 * through `why`. The caller's script changes only when the whole text has passed.
 */
#include "app/Script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <span>
#include <system_error>

#include "engine/render/ReferenceFrame.h"

namespace kitefight {

using nlohmann::json;

namespace {

// Longest quoted piece of the script in a message.
constexpr size_t kMaxQuoted = 60;

// The limit counts the dots too: a text of 61 bytes becomes its first 57 and "...", 60 in all.
std::string Shorten(std::string text) {
    if (text.size() > kMaxQuoted) text = text.substr(0, kMaxQuoted - 3) + "...";
    return text;
}

std::string Quote(const std::string& text) { return "'" + Shorten(text) + "'"; }

// Nesting is bounded before this is called, so dumping cannot run deep.
std::string Shown(const json& value) { return Shorten(value.dump()); }

// ---- Reading JSON -------------------------------------------------------------------------------

// Builds the document without recursion, refusing nesting beyond Script::kMaxDepth and a key given
// twice in one object (JSON would silently keep the last), and keeps where a syntax error is.
class Reader final : public json::json_sax_t {
public:
    // Whole only when the parse succeeds; after a refusal or a syntax error it holds whatever was
    // read so far.
    json root;
    std::string refusal;  // why the reader stopped, when it did
    size_t errorAt = 0;   // byte count up to the syntax error, when there is one
    std::string syntax;   // the parser's reason for the syntax error

    bool null() override { return Add(nullptr); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(number_integer_t value) override { return Add(value); }
    bool number_unsigned(number_unsigned_t value) override { return Add(value); }
    bool number_float(number_float_t value, const string_t&) override { return Add(value); }
    bool string(string_t& value) override { return Add(std::move(value)); }
    bool binary(binary_t& value) override { return Add(json::binary(std::move(value))); }
    bool start_object(size_t) override { return Open(json::object()); }
    bool start_array(size_t) override { return Open(json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        // Looks only in the innermost open object's set, so the same key may appear again in
        // another object.
        if (!_keys.back().insert(name).second) return Refuse("the key " + Quote(name) + " is given twice");
        _key = std::move(name);
        return true;
    }

    // Leaves `refusal` empty, which is how Parse tells a syntax error from a rule of this reader.
    bool parse_error(size_t position, const std::string&, const json::exception& ex) override {
        errorAt = position;
        syntax = ex.what();
        return false;
    }

private:
    // Puts a value where the reader stands: as the root, at the end of the open array, or under
    // the last key of the open object. The address returned lets Open go on filling a container in
    // place.
    json* Place(json value) {
        if (_open.empty()) {
            root = std::move(value);
            return &root;
        }
        json& top = *_open.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            // With one container open this is the top-level array, and its size after the push is
            // the step's number counted from 1: the third element sets 3.
            if (_open.size() == 1) _step = top.size();
            return &top.back();
        }
        // The key is used up here, before a nested object can be opened and overwrite `_key` with
        // its own names.
        json& slot = top[_key];
        slot = std::move(value);
        return &slot;
    }

    bool Add(json value) {
        Place(std::move(value));
        return true;
    }

    bool Open(json container) {
        // Tested before the container is placed, so one that is too deep never gets into the
        // document.
        if (_open.size() >= static_cast<size_t>(Script::kMaxDepth))
            return Refuse("nested more than " + std::to_string(Script::kMaxDepth) + " deep");
        // Containers still open are not changed by later additions, so these pointers stay valid.
        _open.push_back(Place(std::move(container)));
        // Arrays get a set as well, though they have no keys: Close pops both stacks together, and
        // key() relies on the last set belonging to the innermost container.
        _keys.emplace_back();
        return true;
    }

    bool Close() {
        _open.pop_back();
        _keys.pop_back();
        return true;
    }

    bool Refuse(const std::string& why) {
        // A step number means something only inside an element of a top-level array. With another
        // kind of root, such as an object, the reason goes out without one.
        const bool inStep = root.is_array() && _step > 0 && _open.size() >= 2;
        refusal = inStep ? "step " + std::to_string(_step) + ": " + why : why;
        return false;
    }

    std::vector<json*> _open;
    std::vector<std::set<std::string>> _keys;  // keys seen in each open container
    std::string _key;
    size_t _step = 0;  // the top-level element being read
};

// "line L, column C" of the character the parser stopped at; columns count characters, not bytes.
std::string LineAndColumn(std::string_view text, size_t position) {
    const size_t at = std::min(position > 0 ? position - 1 : 0, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < at; ++i)
        if (text[i] == '\n') ++line, lineStart = i + 1;
    size_t column = 1;
    // In UTF-8 the bytes after a character's first have 10 as their top bits; skipping them counts
    // a two-byte letter as one column.
    for (size_t i = lineStart; i < at; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's reason without its own prefix and position, which may count lines differently.
std::string SyntaxReason(std::string what) {
    if (const size_t end = what.find("] "); what.starts_with("[json.exception.") && end != std::string::npos)
        what.erase(0, end + 2);
    if (what.starts_with("parse error"))
        if (const size_t colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
    return what.size() > 200 ? what.substr(0, 197) + "..." : what;
}

// ---- The step kinds -----------------------------------------------------------------------------

enum class ValueType {
    Seconds,  // a time, 0 to a day
    Timeout,  // a time above 0, at most a day
    Path,     // a text that is not empty
    Text,
    Bool,
    Pair,  // [x, y]
    // Only the outer type is checked by the rule; the step's parse function checks what is inside.
    Object,
    Any,
};

// Rules stand in arrays of fixed size, and a null key marks a slot that is not used. Used slots
// come first, because KeyList stops at the first empty one. A rule is required unless it says
// otherwise.
struct KeyRule {
    const char* key = nullptr;
    ValueType type = ValueType::Any;
    bool required = true;
};

bool IsTime(const json& v, bool zeroAllowed) {
    if (!v.is_number()) return false;
    const double s = v.get<double>();
    // The upper end is included, so exactly kMaxSeconds passes for both kinds of time; they differ
    // only at 0.
    return std::isfinite(s) && (zeroAllowed ? s >= 0.0 : s > 0.0) && s <= Script::kMaxSeconds;
}

bool HasType(const json& v, ValueType type) {
    switch (type) {
        case ValueType::Seconds:
            return IsTime(v, true);
        case ValueType::Timeout:
            return IsTime(v, false);
        case ValueType::Path:
            return v.is_string() && !v.get_ref<const std::string&>().empty();
        case ValueType::Text:
            return v.is_string();
        case ValueType::Bool:
            return v.is_boolean();
        case ValueType::Pair:
            return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number() &&
                   std::isfinite(v[0].get<double>()) && std::isfinite(v[1].get<double>());
        case ValueType::Object:
            return v.is_object();
        case ValueType::Any:
            return true;
    }
    return false;
}

// Words the rule that HasType applies, so a change to a type's range or form has to be made in
// both.
std::string Wanted(const char* key, ValueType type) {
    const std::string k = std::string("'") + key + "'";
    const std::string day = std::to_string(static_cast<long>(Script::kMaxSeconds)) + " (a day)";
    switch (type) {
        case ValueType::Seconds:
            return k + " takes seconds, from 0 to " + day;
        case ValueType::Timeout:
            return k + " takes seconds above 0, at most " + day;
        case ValueType::Path:
            return k + " takes a text that is not empty";
        case ValueType::Text:
            return k + " takes a text";
        case ValueType::Bool:
            return k + " is true or false";
        case ValueType::Pair:
            return k + " takes [x, y]";
        case ValueType::Object:
            return k + " takes an object";
        case ValueType::Any:
            break;
    }
    return k + " takes a value";
}

std::string KeyList(std::span<const KeyRule> rules) {
    std::string list;
    for (const KeyRule& rule : rules) {
        if (!rule.key) break;
        list += (list.empty() ? "'" : ", '") + std::string(rule.key) + "'";
    }
    return list;
}

// Every key of `object` is one of `rules`, of its type; every required one is there.
bool CheckKeys(const json& object, std::span<const KeyRule> rules, const std::string& what,
               std::string& why) {
    // Unknown keys and wrong types are reported before missing keys, so a misspelt required key is
    // named as written instead of as absent.
    for (const auto& [key, value] : object.items()) {
        const KeyRule* rule = nullptr;
        for (const KeyRule& r : rules)
            if (r.key && key == r.key) rule = &r;
        if (!rule) {
            why = what + " has no key " + Quote(key) + "; it takes " + KeyList(rules);
            return false;
        }
        if (!HasType(value, rule->type)) {
            why = Wanted(rule->key, rule->type) + ", not " + Shown(value);
            return false;
        }
    }
    for (const KeyRule& rule : rules) {
        if (rule.key && rule.required && !object.contains(rule.key)) {
            why = what + " needs " + Quote(rule.key);
            return false;
        }
    }
    return true;
}

double Number(const json& v) { return v.get<double>(); }
// The reference points into the JSON document, so it holds only while that value stays alive and
// unchanged.
const std::string& TextOf(const json& v) { return v.get_ref<const std::string&>(); }

bool ParseRun(const json& s, ScriptStep& out, std::string&) {
    out = script::Run{Number(s["run"])};
    return true;
}

bool ParseUntil(const json& s, ScriptStep& out, std::string& why) {
    // All three are optional to CheckKeys, so that an empty object or one with two conditions gets
    // the clearer message of the size test below.
    static constexpr KeyRule kConditions[] = {{"scene", ValueType::Path, false},
                                              {"log", ValueType::Path, false},
                                              {"active", ValueType::Path, false}};
    const json& condition = s["until"];
    if (!CheckKeys(condition, kConditions, "'until'", why)) return false;
    // Every key is known by now and Reader refuses repeats, so a size of 1 means exactly one
    // condition, and begin() below has an element to point at.
    if (condition.size() != 1) {
        why = "'until' waits for one of 'scene', 'log' or 'active'";
        return false;
    }
    script::Until until;
    const std::string& what = condition.begin().key();
    until.what = what == "scene" ? script::Until::What::Scene
                 : what == "log" ? script::Until::What::Log
                                 : script::Until::What::Active;
    until.value = TextOf(condition.begin().value());
    // Without the key the timeout keeps the default it has in script::Until.
    if (s.contains("timeout")) until.timeout = Number(s["timeout"]);
    out = std::move(until);
    return true;
}

// A pointer step names its widget under its own key; a click may also say "ifShown".
template <bool Down, bool Up>
bool ParsePointer(const json& s, ScriptStep& out, std::string&) {
    std::string path;
    // Just one of the three names can be present: ParseStep refuses a step with two kinds, and the
    // row for each kind admits only its own name.
    for (const std::string name : {"click", "press", "release"})
        if (s.contains(name)) path = TextOf(s[name]);
    // Only the row for "click" admits "ifShown", so for a press or a release this is false.
    out = script::Pointer{path, Down, Up, s.contains("ifShown") && s["ifShown"].get<bool>()};
    return true;
}

bool ParseDrag(const json& s, ScriptStep& out, std::string& why) {
    const json& to = s["to"];
    const double x = Number(to[0]), y = Number(to[1]);
    // The edges belong to the frame, so a point at the full width or height passes. The test is
    // made on the doubles, before they are narrowed to float.
    if (x < 0 || x > engine::kReferenceWidth || y < 0 || y > engine::kReferenceHeight) {
        why = "'to' is a point of the frame, x from 0 to " + std::to_string(engine::kReferenceWidth) +
              " and y from 0 to " + std::to_string(engine::kReferenceHeight) + ", not " + Shown(to);
        return false;
    }
    script::Drag drag{TextOf(s["drag"]), {static_cast<float>(x), static_cast<float>(y)}};
    if (s.contains("seconds")) drag.seconds = Number(s["seconds"]);
    out = std::move(drag);
    return true;
}

bool ParseKey(const json& s, ScriptStep& out, std::string& why) {
    const engine::Key key = engine::KeyFromName(TextOf(s["key"]));
    if (key == engine::Key::None) {
        why = "unknown key " + Quote(TextOf(s["key"]));
        return false;
    }
    // Without "down" the step presses the key; letting it go takes a step with "down": false.
    out = script::Key{key, s.contains("down") ? s["down"].get<bool>() : true};
    return true;
}

bool ParseStick(const json& s, ScriptStep& out, std::string& why) {
    const json& v = s["stick"];
    const double x = Number(v[0]), y = Number(v[1]);
    // Each axis is bounded by itself, so [1, 1] is accepted although it is longer than 1.
    if (std::fabs(x) > 1.0 || std::fabs(y) > 1.0) {
        why = "'stick' takes [x, y], each from -1 to 1, not " + Shown(v);
        return false;
    }
    out = script::Stick{{static_cast<float>(x), static_cast<float>(y)}};
    return true;
}

// The words complete the sentence in ParseExpect, as in "'coins' is a whole number, not true".
const char* TypeName(DataControllerSO::FieldType type) {
    switch (type) {
        case DataControllerSO::FieldType::Bool:
            return "true or false";
        case DataControllerSO::FieldType::Integer:
            return "a whole number";
        case DataControllerSO::FieldType::Number:
            return "a number";
        case DataControllerSO::FieldType::Name:
            return "a name or null";
        case DataControllerSO::FieldType::Color:
            return "a colour [r, g, b, a]";
        case DataControllerSO::FieldType::NameList:
            return "a list of names";
    }
    return "a value";
}

bool ParseExpect(const json& s, ScriptStep& out, std::string& why) {
    struct Form {
        const char* key;
        KeyRule rules[2];
    };
    // Both rules of a form are required, so each check has to name its target and the value it
    // expects. ParseExpect tells the forms apart by their place in this table, so their order is
    // tied to the branches at its end.
    static constexpr Form kForms[] = {
        {"text", {{"text", ValueType::Path}, {"equals", ValueType::Text}}},
        {"active", {{"active", ValueType::Path}, {"is", ValueType::Bool}}},
        {"state", {{"state", ValueType::Path}, {"equals", ValueType::Any}}},
    };
    const json& e = s["expect"];
    const Form* form = nullptr;
    for (const Form& f : kForms) {
        // The whole table is walked even after a match, so that a second form in the same object
        // is refused instead of ignored.
        if (!e.contains(f.key)) continue;
        if (form) {
            why = "'expect' checks one thing, not both '" + std::string(form->key) + "' and '" + f.key + "'";
            return false;
        }
        form = &f;
    }
    if (!form) {
        why = "'expect' checks one of 'text', 'active' or 'state'";
        return false;
    }
    // Has to come before the reads below: it is what makes the target a text that is not empty and
    // makes sure the second key is there.
    if (!CheckKeys(e, form->rules, "'expect' with '" + std::string(form->key) + "'", why)) return false;
    const std::string& path = TextOf(e[form->key]);
    if (form == &kForms[0]) {
        out = script::ExpectText{path, TextOf(e["equals"])};
    } else if (form == &kForms[1]) {
        out = script::ExpectActive{path, e["is"].get<bool>()};
    } else {
        // The field and the type of its expected value are checked while parsing, so a wrong name
        // or type is reported before any step of the script runs.
        const DataControllerSO::Field* field = DataControllerSO::FindField(path);
        if (!field) {
            why = "the player data has no field " + Quote(path);
            return false;
        }
        if (!field->Accepts(e["equals"])) {
            why = Quote(path) + " is " + TypeName(field->type) + ", not " + Shown(e["equals"]);
            return false;
        }
        out = script::ExpectState{field, e["equals"]};
    }
    return true;
}

bool ParseDump(const json& s, ScriptStep& out, std::string& why) {
    // The row's Path type has already refused an empty text, so what reaches the last branch is an
    // unknown word.
    const std::string& what = TextOf(s["dump"]);
    if (what == "state") {
        out = script::Dump{script::Dump::What::State};
    } else if (what == "ui") {
        out = script::Dump{script::Dump::What::Ui};
    } else if (what == "scene") {
        out = script::Dump{script::Dump::What::Scene};
    } else {
        why = "'dump' takes \"state\", \"ui\" or \"scene\", not " + Quote(what);
        return false;
    }
    return true;
}

bool ParseScreenshot(const json& s, ScriptStep& out, std::string&) {
    out = script::Screenshot{TextOf(s["screenshot"])};
    return true;
}

// Every step a script may hold: the key that names it, the keys it takes (its own first) with
// their types, and the parse of a step whose keys have been checked.
struct StepKind {
    // FindKind matches this against every key of a step, so a step's name must not also be an
    // option of another step: ParseStep would see two kinds in one object.
    const char* name;
    // Three slots fit the longest row, "drag"; a step with more keys needs a larger array here.
    KeyRule keys[3];
    bool (*parse)(const json& step, ScriptStep& out, std::string& why);
};

// A new step takes a row here and a parse function; the lookup, the key checks and the list in the
// "unknown step" message all work from this table.
constexpr StepKind kStepKinds[] = {
    {"run", {{"run", ValueType::Seconds}}, ParseRun},
    {"until", {{"until", ValueType::Object}, {"timeout", ValueType::Timeout, false}}, ParseUntil},
    {"click", {{"click", ValueType::Path}, {"ifShown", ValueType::Bool, false}}, ParsePointer<true, true>},
    {"press", {{"press", ValueType::Path}}, ParsePointer<true, false>},
    {"release", {{"release", ValueType::Path}}, ParsePointer<false, true>},
    {"drag",
     {{"drag", ValueType::Path}, {"to", ValueType::Pair}, {"seconds", ValueType::Seconds, false}},
     ParseDrag},
    {"key", {{"key", ValueType::Path}, {"down", ValueType::Bool, false}}, ParseKey},
    {"stick", {{"stick", ValueType::Pair}}, ParseStick},
    {"expect", {{"expect", ValueType::Object}}, ParseExpect},
    {"dump", {{"dump", ValueType::Path}}, ParseDump},
    {"screenshot", {{"screenshot", ValueType::Path}}, ParseScreenshot},
};

const StepKind* FindKind(const std::string& key) {
    for (const StepKind& kind : kStepKinds)
        if (key == kind.name) return &kind;
    return nullptr;
}

bool ParseStep(const json& step, ScriptStep& out, std::string& why) {
    // An empty object is refused here too, so the "unknown step" message below has a first key to
    // quote.
    if (!step.is_object() || step.empty()) {
        why = "a step is a JSON object such as {\"run\": 1}, not " + Shown(step);
        return false;
    }
    const StepKind* kind = nullptr;
    for (const auto& [key, value] : step.items()) {
        const StepKind* k = FindKind(key);
        // Not a step's name, perhaps an option such as "to" or "timeout". It is judged by
        // CheckKeys once the kind is known.
        if (!k) continue;
        if (kind) {
            why = "a step does one thing, not both '" + std::string(kind->name) + "' and '" + k->name + "'";
            return false;
        }
        kind = k;
    }
    if (!kind) {
        std::string known;
        for (const StepKind& k : kStepKinds) known += (known.empty() ? "" : ", ") + std::string(k.name);
        // The JSON library keeps an object's keys sorted, so the key quoted is the first by name,
        // not the first in the script: {"wait": 1, "for": 2} complains about 'for'.
        why = "unknown step " + Quote(step.begin().key()) + "; the steps are " + known;
        return false;
    }
    // The order carries the check: parse runs only when CheckKeys has passed, and its reads of
    // required keys depend on that.
    return CheckKeys(step, kind->keys, "'" + std::string(kind->name) + "'", why) &&
           kind->parse(step, out, why);
}

}  // namespace

bool Script::Parse(std::string_view text, Script& out, std::string& error) {
    Reader reader;
    if (!json::sax_parse(text, &reader)) {
        // A refusal comes with its own reason and step; only a syntax error has a position to turn
        // into a line and column.
        error = !reader.refusal.empty() ? reader.refusal
                                        : "not valid JSON at " + LineAndColumn(text, reader.errorAt) + ": " +
                                              SyntaxReason(reader.syntax);
        return false;
    }
    const json& document = reader.root;
    if (!document.is_array()) {
        error = "a script is a JSON array of steps";
        return false;
    }
    // Collected apart from `out`, so a bad step late in the script leaves the caller's steps as
    // they were.
    std::vector<ScriptStep> parsed;
    parsed.reserve(document.size());
    for (size_t i = 0; i < document.size(); ++i) {
        std::string why;
        ScriptStep step;
        bool ok = false;
        try {
            ok = ParseStep(document[i], step, why);
        } catch (const json::exception& e) {
            // Values are checked before they are read; this keeps a slip from ending the run.
            why = e.what();
        }
        if (!ok) {
            // Counted from 1, as Reader counts, so both stages give the same step the same number.
            error = "step " + std::to_string(i + 1) + ": " + why;
            return false;
        }
        parsed.push_back(std::move(step));
    }
    out.steps = std::move(parsed);
    return true;
}

bool Script::Load(const std::string& path, Script& out, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Follows symbolic links, so a link to a regular file is accepted as one.
    const fs::file_status status = fs::status(path, ec);
    if (ec) {
        error = "can't read " + Quote(path) + ": " + ec.message();
        return false;
    }
    if (status.type() == fs::file_type::directory) {
        error = Quote(path) + " is a folder, not a script";
        return false;
    }
    // Refused before opening: a named pipe could block the open until something writes to it, and
    // a device may have no end.
    if (status.type() != fs::file_type::regular) {
        error = Quote(path) + " is not a regular file";
        return false;
    }
    const auto tooLarge = [&] {
        error =
            Quote(path) + " is larger than a script may be (" + std::to_string(kMaxFileBytes >> 20) + " MiB)";
        return false;
    };
    // A failure to get the size is not an error here, because the limit is applied again to the
    // bytes really read.
    const uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > kMaxFileBytes) return tooLarge();

    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        error = "can't read " + Quote(path) + ": " + std::generic_category().message(errno);
        return false;
    }
    // Read one byte past the limit: the file may have grown since its size was taken.
    std::string text(kMaxFileBytes + 1, '\0');
    // A count below the buffer's size is the normal case, the end of the file; ferror tells it
    // from a read that failed.
    const size_t read = std::fread(text.data(), 1, text.size(), file.get());
    if (std::ferror(file.get())) {
        error = "can't read " + Quote(path) + ": " + std::generic_category().message(errno);
        return false;
    }
    if (read > kMaxFileBytes) return tooLarge();
    // Cuts off the zeros the buffer was filled with, which the parser would otherwise see after
    // the script's last character.
    text.resize(read);
    return Parse(text, out, error);
}

}  // namespace kitefight
