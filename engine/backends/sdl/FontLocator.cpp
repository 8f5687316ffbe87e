#include "engine/backends/sdl/FontLocator.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <future>
#include <mutex>
#include <string_view>

#include "engine/log/Log.h"

namespace engine::sdl {

#ifndef __EMSCRIPTEN__
namespace {

constexpr const char* kFamily = "DejaVu Sans";

// A face's file, and the family fontconfig offered when it is not kFamily (said once, on the main
// thread, since the lookup may run on a worker).
struct Found {
    std::string file;
    std::string substitute;
};

Found Lookup(bool bold) {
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

    Found found;
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match != nullptr && result == FcResultMatch) {
        FcChar8* path = nullptr;
        FcBool scalable = FcFalse;
        FcPatternGetBool(match, FC_SCALABLE, 0, &scalable);
        if (scalable == FcTrue && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
            path != nullptr) {
            found.file = reinterpret_cast<const char*>(path);
            FcChar8* family = nullptr;
            if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr &&
                std::string_view(reinterpret_cast<const char*>(family)) != kFamily)
                found.substitute = reinterpret_cast<const char*>(family);
        }
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return found;
}

struct Faces {
    Found regular;
    Found bold;
};

Faces LookupBoth() { return Faces{Lookup(false), Lookup(true)}; }

// The lookup under way or done; started by PrefetchFontFiles or by the first FindFontFile.
std::mutex lookupMutex;
std::shared_future<Faces> lookup;
bool asked = false;  // the first FindFontFile has come: a prefetch would be too late

const Faces& TheFaces() {
    static const Faces faces = [] {
        std::shared_future<Faces> pending;
        {
            std::lock_guard lock(lookupMutex);
            pending = lookup;
            asked = true;
        }
        Faces found = pending.valid() ? pending.get() : LookupBoth();
        const std::string& substitute = found.regular.substitute;
        if (!substitute.empty())
            Log::Warning("{} is not installed; text is drawn with {} (install the fonts-dejavu-core package)",
                         kFamily, substitute);
        return found;
    }();
    return faces;
}

}  // namespace
#endif

#ifdef __EMSCRIPTEN__
void PrefetchFontFiles() {}

// The browser build carries one face, regular, at a fixed place among its preloaded files.
const std::string& FindFontFile(bool /*bold*/) {
    static const std::string file = "/fonts/DejaVuSans.ttf";
    return file;
}
#else
const std::string& FindFontFile(bool bold) {
    const Faces& faces = TheFaces();
    return bold ? faces.bold.file : faces.regular.file;
}

void PrefetchFontFiles() {
    std::lock_guard lock(lookupMutex);
    if (!asked && !lookup.valid()) lookup = std::async(std::launch::async, LookupBoth).share();
}
#endif

}  // namespace engine::sdl
