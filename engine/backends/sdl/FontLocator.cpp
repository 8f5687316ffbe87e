#include "engine/backends/sdl/FontLocator.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <string_view>

#include "engine/log/Log.h"

namespace engine::sdl {

#ifndef __EMSCRIPTEN__
namespace {

constexpr const char* kFamily = "DejaVu Sans";

std::string Lookup(bool bold) {
    if (FcInit() != FcTrue) return {};
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // SDL_ttf draws outline fonts only.
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    std::string file;
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match != nullptr && result == FcResultMatch) {
        FcChar8* path = nullptr;
        FcBool scalable = FcFalse;
        FcPatternGetBool(match, FC_SCALABLE, 0, &scalable);
        if (scalable == FcTrue && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
            path != nullptr) {
            file = reinterpret_cast<const char*>(path);
            FcChar8* family = nullptr;
            static bool warned = false;
            if (!warned && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                family != nullptr && std::string_view(reinterpret_cast<const char*>(family)) != kFamily) {
                warned = true;
                Log::Warning(
                    "{} is not installed; text is drawn with {} (install the fonts-dejavu-core package)",
                    kFamily, reinterpret_cast<const char*>(family));
            }
        }
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace
#endif

#ifdef __EMSCRIPTEN__
// The browser build carries one face, regular, at a fixed place among its preloaded files.
const std::string& FindFontFile(bool /*bold*/) {
    static const std::string file = "/fonts/DejaVuSans.ttf";
    return file;
}
#else
const std::string& FindFontFile(bool bold) {
    static const std::string regular = Lookup(false);
    static const std::string boldFile = Lookup(true);
    return bold ? boldFile : regular;
}
#endif

}  // namespace engine::sdl
