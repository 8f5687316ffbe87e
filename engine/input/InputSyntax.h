#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A name with optional parameters, as composites and processors are written in action maps:
// "2DVector(mode=2)", "stickDeadzone(min=0.2,max=0.9)", "NormalizeVector2".
struct InputNamedParameters {
    struct Parameter {
        std::string name;
        std::string value;
    };

    std::string name;
    std::vector<Parameter> parameters;

    // nullopt for malformed text (unbalanced parentheses, a parameter without '=', an empty name).
    static std::optional<InputNamedParameters> Parse(std::string_view text);

    // Splits a list on commas that are not inside parentheses and trims each entry; empty entries
    // are dropped ("a, b(x=1,y=2)" -> "a", "b(x=1,y=2)").
    static std::vector<std::string_view> SplitList(std::string_view text);
};

// Case-insensitive ASCII comparison, the way action maps match names.
bool InputNameEquals(std::string_view a, std::string_view b);

// "1.5" -> 1.5; nullopt unless the whole text is a number.
std::optional<float> ParseInputFloat(std::string_view text);
// "true"/"false"/"1"/"0" (any case); nullopt otherwise.
std::optional<bool> ParseInputBool(std::string_view text);

}  // namespace engine
