#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/math/Color.h"
#include "game/content/pictures/Pictures.h"

// Pictures named after what they are painted from. A factory keeps the first picture made under a
// name, so a name chosen by hand must change with every input or two different requests would get one
// picture; these names are derived from the painter and all of its inputs instead: equal requests share
// one picture, and requests that differ in any input never meet.
namespace kitefight::Pictures {

namespace detail {

inline void AppendInput(std::string& out, std::string_view text) {
    // Quoted with its length, so no text can pass for a list of other inputs.
    fmt::format_to(std::back_inserter(out), "{}:\"{}\"", text.size(), text);
}
inline void AppendInput(std::string& out, const char* text) { AppendInput(out, std::string_view(text)); }
inline void AppendInput(std::string& out, float value) {
    // The shortest text that reads back as the same float: distinct values never print alike.
    fmt::format_to(std::back_inserter(out), "{}", value);
}
inline void AppendInput(std::string& out, engine::Color c) {
    out += "rgba(";
    AppendInput(out, c.r);
    out += ',';
    AppendInput(out, c.g);
    out += ',';
    AppendInput(out, c.b);
    out += ',';
    AppendInput(out, c.a);
    out += ')';
}
template <typename T>
requires std::is_integral_v<T> || std::is_enum_v<T>
void AppendInput(std::string& out, T value) {
    if constexpr (std::is_enum_v<T>) {
        fmt::format_to(std::back_inserter(out), "#{}", static_cast<int64_t>(value));
    } else {
        fmt::format_to(std::back_inserter(out), "{}", static_cast<int64_t>(value));
    }
}

}  // namespace detail

// The registry name of the picture `painter` paints from `inputs`, e.g. "Panel(320,120,36,rgba(...),...)".
template <typename... Inputs>
std::string PictureName(std::string_view painter, const Inputs&... inputs) {
    std::string name(painter);
    name += '(';
    bool first = true;
    ((name += first ? "" : ",", first = false, detail::AppendInput(name, inputs)), ...);
    name += ')';
    return name;
}

// The factories of the user interface, each under the name of its inputs.

inline engine::Sprite* Panel(engine::AssetRegistry& registry, int width, int height, float radius,
                             engine::Color fill, engine::Color border, float borderWidth = 4.f) {
    return Panel(registry, PictureName("Panel", width, height, radius, fill, border, borderWidth), width,
                 height, radius, fill, border, borderWidth);
}

inline engine::Sprite* RoundButton(engine::AssetRegistry& registry, int diameter, engine::Color fill,
                                   engine::Color border) {
    return RoundButton(registry, PictureName("RoundButton", diameter, fill, border), diameter, fill, border);
}

inline engine::Sprite* IconPicture(engine::AssetRegistry& registry, Icon icon, int size,
                                   engine::Color color = engine::Color::White()) {
    return IconPicture(registry, PictureName("Icon", icon, size, color), icon, size, color);
}

inline engine::Sprite* JoystickBase(engine::AssetRegistry& registry, int diameter) {
    return JoystickBase(registry, PictureName("JoystickBase", diameter), diameter);
}

inline engine::Sprite* JoystickKnob(engine::AssetRegistry& registry, int diameter) {
    return JoystickKnob(registry, PictureName("JoystickKnob", diameter), diameter);
}

inline engine::Sprite* PeechaBurst(engine::AssetRegistry& registry, int width, int height, uint32_t seed) {
    return PeechaBurst(registry, PictureName("PeechaBurst", width, height, seed), width, height, seed);
}

inline engine::Sprite* ProgressBarFrame(engine::AssetRegistry& registry, int width, int height) {
    return ProgressBarFrame(registry, PictureName("ProgressBarFrame", width, height), width, height);
}

inline engine::Sprite* ProgressBarFill(engine::AssetRegistry& registry, int width, int height,
                                       engine::Color left, engine::Color right) {
    return ProgressBarFill(registry, PictureName("ProgressBarFill", width, height, left, right), width,
                           height, left, right);
}

inline engine::Sprite* TitleBanner(engine::AssetRegistry& registry, int width, int height,
                                   engine::Color color) {
    return TitleBanner(registry, PictureName("TitleBanner", width, height, color), width, height, color);
}

inline engine::Sprite* FocusRing(engine::AssetRegistry& registry, int width, int height, float radius,
                                 float margin, engine::Color color) {
    return FocusRing(registry, PictureName("FocusRing", width, height, radius, margin, color), width, height,
                     radius, margin, color);
}

inline engine::Sprite* LockBadge(engine::AssetRegistry& registry, int size) {
    return LockBadge(registry, PictureName("LockBadge", size), size);
}

inline engine::Sprite* MenuBackground(engine::AssetRegistry& registry, Scenery scenery, SkyKind light,
                                      engine::Color groundColor, uint32_t seed) {
    return MenuBackground(registry, PictureName("MenuBackground", scenery, light, groundColor, seed), scenery,
                          light, groundColor, seed);
}

}  // namespace kitefight::Pictures
