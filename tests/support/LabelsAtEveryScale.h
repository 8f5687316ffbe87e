#pragma once

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/backends/sdl/SdlDrawer.h"
#include "engine/backends/sdl/SdlOffscreen.h"
#include "engine/backends/sdl/SdlTextCache.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::testing {

// The labels under `root` (active or not) that break into another number of lines, at some window
// size from the smallest window to a large screen, than in the reference frame. The drawer rounds the
// font's pixel size and the wrap width to whole pixels, so a text that only just fits its box in the
// reference frame may wrap in a window of another size.
inline std::vector<std::string> LabelsThatChangeWithTheWindow(const GameObject& root,
                                                              sdl::SdlTextCache& text) {
    auto lines = [&text](const Text& label, float width, float scale) {
        const int pixelSize = static_cast<int>(std::lround(label.fontSize * scale));
        // Each height is read at once: the cache may let an entry go on the next request.
        const auto* drawn = text.Get(label.text, pixelSize, label.bold,
                                     static_cast<int>(std::floor(width * scale)), label.alignment, 1);
        const int height = drawn != nullptr ? drawn->height : 0;
        const auto* one = text.Get("Ag", pixelSize, label.bold, 0, label.alignment, 1);
        const int lineHeight = one != nullptr ? one->height : 0;
        if (lineHeight <= 0) return 0L;
        return std::lround(static_cast<double>(height) / lineHeight);
    };
    std::vector<std::string> changed;
    std::vector<const GameObject*> pending{&root};
    while (!pending.empty()) {
        const GameObject* object = pending.back();
        pending.pop_back();
        for (const auto& child : object->children()) pending.push_back(child.get());
        const auto* label = object->GetComponent<Text>();
        const auto* rect = object->GetComponent<RectTransform>();
        if (label == nullptr || rect == nullptr || label->text.empty()) continue;
        const float width = rect->rect().width;
        const long reference = lines(*label, width, 1.f);
        std::vector<int> sizes;
        for (int percent = 17; percent <= 140; ++percent)
            if (lines(*label, width, static_cast<float>(percent) / 100.f) > reference)
                sizes.push_back(percent);
        if (!sizes.empty())
            changed.push_back(fmt::format("{}: more than its {} lines at {}%", object->name, reference,
                                          fmt::join(sizes, "%, ")));
    }
    return changed;
}

// The same for each of `roots`, measured with the text of a drawer of its own on an offscreen
// renderer; when there is none, the one entry says why.
template <class Roots>
std::vector<std::string> LabelsThatChangeWithTheWindow(const Roots& roots) {
    sdl::SdlOffscreen offscreen(64, 64);
    if (!offscreen.ok()) return {"no offscreen renderer: " + offscreen.error()};
    sdl::SdlDrawer drawer(offscreen.renderer());
    std::vector<std::string> changed;
    for (const auto& root : roots) {
        std::vector<std::string> found = LabelsThatChangeWithTheWindow(*root, drawer.text());
        changed.insert(changed.end(), found.begin(), found.end());
    }
    return changed;
}

}  // namespace engine::testing
