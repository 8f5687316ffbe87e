// The browser's entry point. A page gives control back to the browser after every frame, so the
// frame loop is a callback the browser calls (emscripten_set_main_loop) and main() returns once
// the game is set up: everything the running game owns lives on the heap, never on main's stack.
#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/FramePresenter.h"
#include "app/SdlPlatform.h"
#include "app/SoundOutput.h"
#include "engine/app/AppServices.h"
#include "engine/app/EngineServices.h"
#include "engine/app/Random.h"
#include "engine/core/World.h"
#include "engine/files/DataFolder.h"
#include "engine/files/DataFolderLock.h"
#include "engine/log/Log.h"
#include "game/ads/HouseAdSettingsSO.h"
#include "game/content/scenes/AdService.h"
#include "game/content/scenes/GameContent.h"

// EM_ASM's JavaScript names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace kitefight {
namespace {

// The world and what serves it, in the order they must be made (and, backwards, unmade).
struct RunningGame {
    engine::World world;
    engine::EngineServices services;
    // Opened after the first frame: making the browser's sound context takes tens of
    // milliseconds, and nothing sounds before the first frame (nor before the first touch).
    std::optional<SoundOutput> sound;
    FramePresenter presenter;

    explicit RunningGame(SdlPlatform& platform) : presenter(platform, /*paintOnWorkers=*/false) {}
};

struct WebGame {
    CommandLine options;
    engine::TerminalSink terminal;
    engine::DataFolderLock folderLock;
    SdlPlatform platform;
    std::unique_ptr<RunningGame> running;
    bool presented = false;

    ~WebGame() {
        if (running) {
            running->world.scenes().UnloadAll();
            platform.DetachDevices();
            running.reset();
        }
        platform.Close();
        engine::Log::RemoveSink(&terminal);
    }
};

WebGame* g_game = nullptr;

// A moment of the start on the page's performance timeline, where the browser test reads it.
void Mark(const char* name) {
    EM_ASM({ performance.mark(UTF8ToString($0)); }, name);
}

void Frame() {
    if (engine::Application::quitRequested()) {
        // A page cannot close itself; the game stops and says so.
        emscripten_cancel_main_loop();
        delete g_game;
        g_game = nullptr;
        std::printf("kitefight: the game has quit; reload the page to play again\n");
        return;
    }
    g_game->running->world.Tick(g_game->platform.FrameSeconds());
    if (!g_game->presented) {
        g_game->presented = true;
        EM_ASM(if (Module.kfFirstFrame) Module.kfFirstFrame(););
        g_game->running->sound.emplace(false);
        EM_ASM(if (Module.kfSoundOpened) Module.kfSoundOpened(););
    }
}

int Start(const std::vector<std::string>& args) {
    Mark("kf-main");
    auto game = std::make_unique<WebGame>();
    std::string error;
    if (!CommandLine::Parse(args, game->options, error)) {
        std::fprintf(stderr, "kitefight: %s\n", error.c_str());
        return 2;
    }
    const CommandLine& options = game->options;

    // The page mounts the saved files (IndexedDB) where SDL's preference folder points before main.
    char* pref = SDL_GetPrefPath("kitefight", "kitefight");
    if (pref == nullptr) {
        std::fprintf(stderr, "kitefight: no folder for the game's data: %s\n", SDL_GetError());
        return 1;
    }
    std::filesystem::path root = pref;
    SDL_free(pref);
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    engine::DataFolder::SetRoot(root);

    engine::Log::AddSink(&game->terminal);
    const auto lockStatus = game->folderLock.Acquire();
    if (options.freshData && lockStatus != engine::DataFolderLock::Status::InUse &&
        lockStatus != engine::DataFolderLock::Status::ReadOnly)
        ForgetGameFiles();
    if (options.seed) engine::Random::Seed(*options.seed);
    engine::Time::Reset();
    engine::Application::ClearQuitRequest();

    if (!game->platform.Open(error)) {
        std::fprintf(stderr, "kitefight: %s\n", error.c_str());
        return 1;
    }
    Mark("kf-window");
    game->running = std::make_unique<RunningGame>(game->platform);
    RunningGame& running = *game->running;
    game->platform.AttachDevices();

    // Every run opens the start-up scene; a developer start only changes where it goes.
    ContentOptions content;
    content.startScene = options.scene;
    content.level = options.level;
    content.deferContentAssets = true;
    const std::string firstScene = InstallContent(running.world, content);
    if (firstScene.empty()) {
        std::fprintf(stderr, "kitefight: unknown scene '%s'\n", options.scene.value_or("").c_str());
        return 2;
    }
    AdServiceAssetsOf(running.world.assets());
    auto& ads = *running.world.assets().Find<HouseAdSettingsSO>(assets::HouseAdSettings);
    if (options.adFailLoads) ads.failLoads = *options.adFailLoads;
    if (options.adLoadSeconds) ads.loadSeconds = static_cast<float>(*options.adLoadSeconds);
    if (options.adRewardSeconds) ads.rewardSeconds = static_cast<float>(*options.adRewardSeconds);
    running.world.scenes().LoadSceneNow(firstScene);
    Mark("kf-scene");

    g_game = game.release();
    // 0 frames per second: the browser's own display rate (requestAnimationFrame). The call
    // returns, and so does main; the runtime stays alive for the loop.
    emscripten_set_main_loop(&Frame, 0, 0);
    EM_ASM(if (Module.kfStarted) Module.kfStarted(););
    return 0;
}

}  // namespace
}  // namespace kitefight

extern "C" {

// The page calls this when it goes to the background (1) and comes back (0): the same events a
// phone's app gets, so the level pauses and the sound stops as they do there.
EMSCRIPTEN_KEEPALIVE void kf_web_background(int background) {
    SDL_Event event{};
    event.type = background != 0 ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&event);
}

}  // extern "C"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const int status = kitefight::Start(args);
    if (status != 0)
        EM_ASM(
            {
                if (Module.kfFailed) Module.kfFailed($0);
            },
            status);
    return status;
}

#endif  // __EMSCRIPTEN__
