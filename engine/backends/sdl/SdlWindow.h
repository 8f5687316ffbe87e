#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/backends/sdl/Letterbox.h"
#include "engine/backends/sdl/SdlDrawer.h"
#include "engine/math/Vector2.h"
#include "engine/render/DrawList.h"

namespace engine::sdl {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool hidden = false;
    bool vsync = true;
    // Skip the accelerated renderer and draw with SDL's software renderer.
    bool software = false;
    // Accept SDL's off-screen and dummy video drivers (benchmarks, tests); a player never wants
    // an invisible window, so by default they count as "no display".
    bool allowOffscreen = false;
};

// The game's window: resizable, titled "kitefight", high-DPI aware, drawn with an accelerated
// renderer when there is one and SDL's software renderer otherwise. The 1920x1080 reference frame
// is letterboxed into it. The game has no text field, so on a desktop it takes key presses with SDL's
// text input off: no input method stands between the keys and the game.
class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Starts SDL's video system (the display's connection), as Open does when it has not been done.
    // On Linux it sets a variable of the environment for the moment SDL reads it (the .cpp says
    // why), which is safe only while no other thread reads the environment: a game starts its video
    // before its first worker. False, lastError() and the log saying why, when it does not start.
    bool StartVideo();

    // Opens the window. Without a display (the video subsystem does not start, or neither
    // DISPLAY nor WAYLAND_DISPLAY is set and SDL fell back to an off-screen driver) it returns
    // false; lastError() and the log say why.
    bool Open(const WindowOptions& options = {});
    void Close();
    bool isOpen() const { return _window != nullptr; }
    const std::string& lastError() const { return _lastError; }

    // Draws the list and shows it.
    void Present(const DrawList& list);

    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!isFullscreen()); }
    bool isFullscreen() const;

    // The size a window asked for as `width` x `height` opens at on a display whose usable area is
    // `usableWidth` x `usableHeight` (without panels and docks): as asked when it fits, else made
    // smaller, the same shape, so that it fits with room for the title bar. Unknown bounds (0) fit all.
    static SDL_Point FitToDisplay(int width, int height, int usableWidth, int usableHeight);

    // Window coordinates (as in mouse events) to reference pixels and back.
    Letterbox WindowMapping() const;
    Vector2 WindowToReference(Vector2 windowPoint) const { return WindowMapping().ToReference(windowPoint); }
    // The window's size in window coordinates.
    Vector2 WindowSize() const;

    SDL_Window* window() const { return _window; }
    SDL_Renderer* renderer() const { return _renderer; }
    SdlDrawer* drawer() const { return _drawer.get(); }
    uint32_t windowId() const { return _window != nullptr ? SDL_GetWindowID(_window) : 0; }
    const std::string& rendererName() const { return _rendererName; }
    bool isAccelerated() const { return _accelerated; }

private:
    bool Fail(std::string message);

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlDrawer> _drawer;
    bool _videoStarted = false;
    bool _accelerated = false;
    std::string _rendererName;
    std::string _lastError;
};

// Lets Application::OpenURL hand addresses to the system through SDL_OpenURL.
void InstallUrlHandler();

// Whether an X11 or Wayland display is named in the environment (on Linux a window needs one).
bool HasDisplay();

}  // namespace engine::sdl
