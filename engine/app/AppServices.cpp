/*
 * Filters addresses before handing them on, restores the application settings to their defaults,
 * and answers which platform the build is for. OpenURL passes an address through IsOpenableURL,
 * logs it, then calls the handler that SetUrlHandler stored and Reset clears. The platform is
 * chosen by the preprocessor, so isMobilePlatform gives one fixed answer per build.
 */
#include "engine/app/AppServices.h"

#include <array>
#include <cctype>

#include "engine/log/Log.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine {
namespace {

// A function-local static is constructed on first use, so a handler can be stored even during
// another file's static initialization.
Application::UrlHandler& Handler() {
    static Application::UrlHandler handler;
    return handler;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for negative values, which a plain char above
    // 127 may be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

bool Application::IsOpenableURL(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view scheme = url.substr(0, colon);
    static constexpr std::array<std::string_view, 4> kSchemes = {"http", "https", "mailto", "market"};
    // A known scheme alone is not enough: "mailto:" has its colon at 6 and 7 < 7 fails, while
    // "HTTPS:x" passes with 6 < 7.
    for (std::string_view allowed : kSchemes)
        if (EqualsIgnoreCase(scheme, allowed)) return colon + 1 < url.size();
    return false;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        Log::Warning("Refused to open \"{}\": only http, https, mailto and market addresses are opened", url);
        return false;
    }
    Log::Info("Opening {}", url);
    if (const UrlHandler& handler = Handler()) return handler(url);
    return true;
}

void Application::SetUrlHandler(UrlHandler handler) { Handler() = std::move(handler); }

void Application::Reset() {
    _targetFrameRate = kDefaultFrameRate;
    _quitRequested = false;
    _focused = true;
    _identifier = kDefaultIdentifier;
    Handler() = nullptr;
}

// Android is tested before Linux because its compilers define __linux__ too.
RuntimePlatform Application::platform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return RuntimePlatform::IOS;
#else
    return RuntimePlatform::MacOS;
#endif
#elif defined(_WIN32)
    return RuntimePlatform::Windows;
#elif defined(__linux__)
    return RuntimePlatform::Linux;
#else
    return RuntimePlatform::Other;
#endif
}

std::string_view Application::PlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Linux:
            return "Linux";
        case RuntimePlatform::Windows:
            return "Windows";
        case RuntimePlatform::MacOS:
            return "macOS";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IOS:
            return "iOS";
        // Leaves the switch for the shared return, which also answers for a value outside the
        // enum.
        case RuntimePlatform::Other:
            break;
    }
    return "Other";
}

bool Application::isMobilePlatform() {
    const RuntimePlatform current = platform();
    return current == RuntimePlatform::Android || current == RuntimePlatform::IOS;
}

}  // namespace engine
