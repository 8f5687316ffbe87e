#include "app/GameApp.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/FramePresenter.h"
#include "app/RunReport.h"
#include "app/ScriptRunner.h"
#include "app/SdlPlatform.h"
#include "app/SoundOutput.h"
#include "engine/app/AppServices.h"
#include "engine/app/EngineServices.h"
#include "engine/app/Random.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/core/World.h"
#include "engine/files/DataFolder.h"
#include "engine/files/DataFolderLock.h"
#include "engine/log/Log.h"
#include "game/ads/HouseAdSettingsSO.h"
#include "game/content/scenes/AdService.h"
#include "game/content/scenes/GameContent.h"
#include "game/core/Version.h"

namespace kitefight {

namespace {

bool ChooseDataFolder(const CommandLine& options, std::string& error) {
    namespace fs = std::filesystem;
    fs::path root;
    if (options.dataDir) {
        root = *options.dataDir;
    } else {
        char* pref = SDL_GetPrefPath("kitefight", "kitefight");
        if (!pref) {
            error = std::string("no folder for the game's data: ") + SDL_GetError() + " (use --data-dir DIR)";
            return false;
        }
        root = pref;
        SDL_free(pref);
    }
    std::error_code ec;
    fs::create_directories(root, ec);
    if (ec || !fs::is_directory(root)) {
        error = "can't use the data folder '" + root.string() + "': " + (ec ? ec.message() : "not a folder");
        return false;
    }
    engine::DataFolder::SetRoot(root);
    return true;
}

// The house ad's developer options become its settings for the run.
void ApplyHouseAdOptions(engine::AssetRegistry& registry, const CommandLine& options) {
    AdServiceAssetsOf(registry);  // makes the settings asset with its authored values when missing
    auto& settings = *registry.Find<HouseAdSettingsSO>(assets::HouseAdSettings);
    if (options.adFailLoads) settings.failLoads = *options.adFailLoads;
    if (options.adLoadSeconds) settings.loadSeconds = static_cast<float>(*options.adLoadSeconds);
    if (options.adRewardSeconds) settings.rewardSeconds = static_cast<float>(*options.adRewardSeconds);
}

}  // namespace

namespace {

int Run(const CommandLine& options, RunReport& report);

}  // namespace

int RunGame(const std::vector<std::string>& args) {
    CommandLine options;
    std::string error;
    if (!CommandLine::Parse(args, options, error)) {
        std::fprintf(stderr, "kitefight: %s\n", error.c_str());
        return 2;
    }
    RunReport report;
    const int status = Run(options, report);
    if (options.runReport) {
        // Taken last, so the peak covers the whole run, its ending included.
        report.peakResidentKib = RunReport::PeakResidentKib();
        if (!report.Write(*options.runReport, error)) {
            std::fprintf(stderr, "kitefight: %s\n", error.c_str());
            return status != 0 ? status : 1;
        }
    }
    return status;
}

namespace {

int Run(const CommandLine& options, RunReport& report) {
    std::string error;
    if (options.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("kitefight %s\n", kGameVersion);
        return 0;
    }

    std::optional<ScriptRunner> runner;
    if (options.script) {
        Script script;
        if (!Script::Load(*options.script, script, error)) {
            std::fprintf(stderr, "script: %s\n", error.c_str());
            return 2;
        }
        runner.emplace(std::move(script));
    }

    if (!ChooseDataFolder(options, error)) {
        std::fprintf(stderr, "kitefight: %s\n", error.c_str());
        return 1;
    }

    engine::TerminalSink terminal;
    engine::Log::AddSink(&terminal);
    struct SinkGuard {
        engine::TerminalSink* sink;
        ~SinkGuard() { engine::Log::RemoveSink(sink); }
    } sinkGuard{&terminal};

    // One running game per data folder: a second one says so and runs without saving rather than
    // racing the first for the same files.
    engine::DataFolderLock folderLock;
    const engine::DataFolderLock::Status lockStatus = folderLock.Acquire();
    // Only a game that may write the folder forgets what is in it.
    if (options.freshData && lockStatus != engine::DataFolderLock::Status::InUse &&
        lockStatus != engine::DataFolderLock::Status::ReadOnly)
        ForgetGameFiles();

    if (options.seed) engine::Random::Seed(*options.seed);
    engine::Time::Reset();
    engine::Application::ClearQuitRequest();

    std::unique_ptr<engine::Platform> platform;
    if (options.headless)
        platform = std::make_unique<engine::HeadlessPlatform>(options.dt);
    else
        platform = std::make_unique<SdlPlatform>();
    auto* desktop = dynamic_cast<SdlPlatform*>(platform.get());
    // The window's video system starts before the game's first worker (SdlWindow::StartVideo says
    // why); when it does not, Open below says why.
    if (desktop) {
        std::string toldByOpen;
        desktop->StartVideo(toldByOpen);
    }
    // The sound device opens on a worker while the window opens here.
    SoundOutput sound(options.headless);
    if (!platform->Open(error)) {
        std::fprintf(stderr, "kitefight: %s\n", error.c_str());
        return 1;
    }

    int status = 0;
    {
        engine::World world;
        engine::EngineServices services;
        FramePresenter presenter(*platform, /*paintOnWorkers=*/true);
        // The input devices start once the first frame is up: starting the controllers (udev, every
        // joystick node) is not on the way to it, and SDL keeps the window's events until they are read.

        // Every run opens the start-up scene; a developer start only changes where it goes.
        ContentOptions content;
        content.startScene = options.scene;
        content.level = options.level;
        content.deferContentAssets = true;
        const std::string firstScene = InstallContent(world, content);
        if (firstScene.empty()) {
            std::fprintf(stderr, "kitefight: unknown scene '%s'\n", options.scene.value_or("").c_str());
            return 2;
        }
        ApplyHouseAdOptions(world.assets(), options);
        world.scenes().LoadSceneNow(firstScene);
        if (runner) runner->Attach(world);
        std::optional<Autoplay> autoplay;
        if (options.autoplay)
            autoplay.emplace(
                Autoplay::Options{*options.autoplay, options.seed.value_or(1), options.soakReport});
        if (autoplay) autoplay->Attach(world);

        int64_t frames = 0;
        bool stepFailed = false;
        while (!engine::Application::quitRequested()) {
            const double seconds = platform->FrameSeconds();
            if (runner) {
                // Steps that take no time still run on the frame limit: they need no further frame.
                const ScriptRunner::Status s = runner->BeforeFrame(seconds);
                if (s == ScriptRunner::Status::Done) break;
                if (s == ScriptRunner::Status::Failed) {
                    stepFailed = true;
                    break;
                }
            }
            if (autoplay && autoplay->BeforeFrame(seconds) == Autoplay::Status::Done) break;
            if (options.frames && frames >= *options.frames) break;
            sound.AttachWhenOpen();
            world.Tick(seconds);
            // The first frame is done once its tick returns: drawn and presented last in it where the
            // platform shows frames.
            if (frames == 0) {
                report.firstFrameNs = RunReport::MonotonicNs();
                if (desktop) desktop->AttachDevices();
            }
            ++frames;
            platform->Pace(engine::Application::targetFrameRate());
        }
        if (runner && !runner->finished()) {
            // A script that did not get to its end has not passed; a failed step has said why.
            if (!stepFailed) {
                std::fprintf(stdout, "script: stopped after %lld frames (%s), at step %zu of %zu\n",
                             static_cast<long long>(frames),
                             engine::Application::quitRequested() ? "the game quit" : "--frames",
                             runner->stepNumber(), runner->stepCount());
                std::fflush(stdout);
            }
            status = 3;
        }
        if (runner) runner->Detach();
        if (autoplay) {
            status = autoplay->Finish();
            autoplay->Detach();
        }
        report.soundOutput = sound.audible();
        world.scenes().UnloadAll();
        if (desktop) desktop->DetachDevices();
    }
    platform->Close();
    return status;
}

}  // namespace

}  // namespace kitefight
