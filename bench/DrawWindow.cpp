/*
 * Makes one attempt to open a shared window and keeps the outcome in function statics, so later
 * calls replay the same result and reason.
 */
#include "bench/DrawWindow.h"

namespace kf_bench {

engine::sdl::SdlWindow* AcceleratedWindow(std::string& why) {
    static engine::sdl::SdlWindow window;
    static bool tried = false;
    static std::string error;
    if (!tried) {
        // Set before the outcome is known, so a failed attempt is not repeated either.
        tried = true;
        engine::sdl::WindowOptions options;
        options.hidden = true;
        options.vsync = false;  // measure drawing, not the display's refresh
        if (!engine::sdl::HasDisplay()) {
            error = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
        } else if (!window.Open(options)) {
            error = "no window: " + window.lastError();
        } else if (!window.isAccelerated()) {
            error = "no accelerated renderer (" + window.rendererName() + ")";
            // The window did open, so without this the isOpen() test below would hand out an
            // unaccelerated one.
            window.Close();
        }
    }
    // Overwrites the caller's string on every call; it becomes empty when the attempt succeeded.
    why = error;
    return window.isOpen() ? &window : nullptr;
}

}  // namespace kf_bench
