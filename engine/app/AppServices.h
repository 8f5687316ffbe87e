#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

enum class RuntimePlatform { Linux, Windows, MacOS, Android, IOS, Other };

// Process-wide application settings and requests: frame rate, quitting, opening addresses,
// the package identifier and the platform. Main thread only.
class Application {
public:
    // Frames per second the frame loop aims at; 0 or less means as fast as the display allows.
    static void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }
    static int targetFrameRate() { return _targetFrameRate; }

    // Asks the frame loop to end after the current frame.
    static void Quit() { _quitRequested = true; }
    static bool quitRequested() { return _quitRequested; }
    // Forgets a quit request (a new run in the same process, tests).
    static void ClearQuitRequest() { _quitRequested = false; }

    // Whether the player is with the game: its window has the keyboard focus and, on a phone, the
    // app is in the foreground. The device backend reports changes; without one the game counts as
    // focused.
    static bool isFocused() { return _focused; }
    // How many times the game has lost the focus since the start. A reader that keeps the last count
    // it saw hears every loss, even one the focus came back from before the reader's next frame.
    static uint32_t focusLossCount() { return _focusLosses; }
    // Called by the device backend (and tests). Only a change from focused to not focused counts.
    static void SetFocused(bool focused) {
        if (_focused && !focused) ++_focusLosses;
        _focused = focused;
    }

    // Hands an address to the system (browser, mail program, store). Only http, https, mailto and
    // market addresses are opened, so an address can never start a program or open a local file;
    // anything else is refused with a warning and false. Logs "Opening <url>" as info, then passes
    // the address to the URL handler (set by the backend); without one nothing more happens.
    // Returns false when refused or when the handler reports a failure.
    static bool OpenURL(const std::string& url);
    // The backend's way of opening an address; it returns false when the system could not. An
    // empty handler restores the log-only default.
    using UrlHandler = std::function<bool(const std::string& url)>;
    static void SetUrlHandler(UrlHandler handler);
    // True when `url` has one of the schemes OpenURL accepts (case-insensitive).
    static bool IsOpenableURL(std::string_view url);

    // The package identifier (reverse domain name), a setting of the build.
    static const std::string& identifier() { return _identifier; }
    static void SetIdentifier(std::string identifier) { _identifier = std::move(identifier); }

    // The platform the game was built for.
    static RuntimePlatform platform();
    static std::string_view PlatformName(RuntimePlatform platform);
    static bool isMobilePlatform();

    // Back to the state of a new process (tests): the default frame rate and identifier, no quit
    // request, no URL handler, focused. The focus-loss count keeps counting, so a reader's last
    // count stays valid.
    static void Reset();

private:
    static constexpr int kDefaultFrameRate = 60;
    static constexpr const char* kDefaultIdentifier = "com.kitefight.game";

    static inline int _targetFrameRate = kDefaultFrameRate;
    static inline bool _quitRequested = false;
    static inline bool _focused = true;
    static inline uint32_t _focusLosses = 0;
    static inline std::string _identifier = kDefaultIdentifier;
};

}  // namespace engine
