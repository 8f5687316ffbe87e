#include "engine/backends/sdl/SdlWindow.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/app/AppServices.h"
#include "engine/log/Log.h"

namespace engine::sdl {

namespace {

#if defined(__linux__) && !defined(__ANDROID__)
// The variable that names the compose table X's input method reads.
constexpr const char* kComposeVariable = "XCOMPOSEFILE";
#endif

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

bool HasDisplay() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"); }

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Fail(std::string message) {
    _lastError = std::move(message);
    Log::Error(_lastError);
    Close();
    return false;
}

SDL_Point SdlWindow::FitToDisplay(int width, int height, int usableWidth, int usableHeight) {
    constexpr int kTitleBar = 40;  // what a window manager may add above the window's own area
    const int roomHeight = usableHeight - kTitleBar;
    if (width <= 0 || height <= 0 || usableWidth <= 0 || roomHeight <= 0) return SDL_Point{width, height};
    const double scale = std::min({1.0, double(usableWidth) / width, double(roomHeight) / height});
    if (scale >= 1.0) return SDL_Point{width, height};
    return SDL_Point{std::max(320, static_cast<int>(width * scale)),
                     std::max(180, static_cast<int>(height * scale))};
}

bool SdlWindow::StartVideo() {
    if (_videoStarted) return true;
    _lastError.clear();
#if defined(__linux__) && !defined(__ANDROID__)
    // As SDL's X11 video starts it opens X's input method, which reads the locale's whole compose
    // table (thousands of lines: several milliseconds) to make text out of dead keys. The game takes
    // no text, so unless the player named a table of their own it reads none for that moment; the
    // variable is gone again once the video has started, so nothing started later (a browser for a
    // link) inherits it.
    const bool ownComposeTable = std::getenv(kComposeVariable) != nullptr;
    if (!ownComposeTable) ::setenv(kComposeVariable, "/dev/null", 0);
#endif
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
#if defined(__linux__) && !defined(__ANDROID__)
    if (!ownComposeTable) ::unsetenv(kComposeVariable);
#endif
    if (!started)
        return Fail(std::string("Cannot open a window: the video system did not start (") + SDL_GetError() +
                    ")");
    _videoStarted = true;
    return true;
}

bool SdlWindow::Open(const WindowOptions& options) {
    if (isOpen()) return true;
    if (!StartVideo()) return false;
    _lastError.clear();

    const std::string_view driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    const bool invisibleDriver = driver == "offscreen" || driver == "dummy";
    if (invisibleDriver && !options.allowOffscreen) {
        if (!HasDisplay())
            return Fail("Cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return Fail(std::string("Cannot open a window: SDL chose the \"") + std::string(driver) +
                    "\" video driver, which shows nothing");
    }

    int width = options.width > 0 ? options.width : 1280;
    int height = options.height > 0 ? options.height : 720;
    // A player's window fits their screen; a hidden one (benchmarks, tests) keeps the size it asks for.
    SDL_Rect usable{};
    if (!options.hidden && !options.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        const SDL_Point fitted = FitToDisplay(width, height, usable.w, usable.h);
        width = fitted.x;
        height = fitted.y;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#ifdef __EMSCRIPTEN__
    // The browser's renderer is OpenGL ES on the page's canvas: a window made without the flag is
    // made again by the renderer, resizing the canvas and its drawing buffer twice more.
    if (!options.software) flags |= SDL_WINDOW_OPENGL;
#endif
    _window =
        SDL_CreateWindow("kitefight", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (_window == nullptr) return Fail(std::string("Cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(_window, 320, 180);
#ifndef __EMSCRIPTEN__
    // The game has no text field. SDL starts text input with the video on a desktop, which hands key
    // presses to the system's input method (an IME may compose them into text and hold them back);
    // the game reads keys, so it stops it. (A browser page keeps SDL's setting: there text input
    // also decides which keys the page itself still gets.)
    SDL_StopTextInput();
#endif

    if (!options.software) {
        Uint32 rendererFlags = SDL_RENDERER_ACCELERATED;
        if (options.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
        _renderer = SDL_CreateRenderer(_window, -1, rendererFlags);
        if (_renderer == nullptr)
            Log::Warning("No accelerated renderer ({}); drawing with the software renderer", SDL_GetError());
    }
    if (_renderer == nullptr) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (_renderer == nullptr) return Fail(std::string("Cannot draw in the window: ") + SDL_GetError());

    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer, &info) == 0) {
        _rendererName = info.name != nullptr ? info.name : "";
        _accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    }
    _drawer = std::make_unique<SdlDrawer>(_renderer);
    Log::Info("Window open: {}x{}, {} renderer", width, height, _rendererName);
    return true;
}

void SdlWindow::Close() {
    _drawer.reset();
    if (_renderer != nullptr) SDL_DestroyRenderer(_renderer);
    _renderer = nullptr;
    if (_window != nullptr) SDL_DestroyWindow(_window);
    _window = nullptr;
    if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _videoStarted = false;
    _accelerated = false;
    _rendererName.clear();
}

void SdlWindow::Present(const DrawList& list) {
    if (_drawer == nullptr) return;
    _drawer->Draw(list);
    SDL_RenderPresent(_renderer);
}

void SdlWindow::SetFullscreen(bool fullscreen) {
    if (_window == nullptr) return;
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning("Full screen could not be {}: {}", fullscreen ? "entered" : "left", SDL_GetError());
}

bool SdlWindow::isFullscreen() const {
    return _window != nullptr && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

Vector2 SdlWindow::WindowSize() const {
    int width = 0;
    int height = 0;
    if (_window != nullptr) SDL_GetWindowSize(_window, &width, &height);
    return Vector2{static_cast<float>(width), static_cast<float>(height)};
}

Letterbox SdlWindow::WindowMapping() const {
    const Vector2 size = WindowSize();
    return Letterbox::Fit(size.x, size.y);
}

void InstallUrlHandler() {
    Application::SetUrlHandler([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) {
            Log::Warning("Could not open {}: {}", url, SDL_GetError());
            return false;
        }
        return true;
    });
}

}  // namespace engine::sdl
