#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/app/AppServices.h"
#include "engine/app/EngineServices.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/files/DataFolder.h"
#include "engine/input/Devices.h"
#include "engine/input/Pointer.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine::testing {

// The process-wide services as a new process has them: clocks at zero, devices released, no
// pointer events, full listener volume without pause, application settings at their defaults, and
// an empty data folder of the test's own. Put back the same way (and the folder removed) when it goes, so no
// test sees another's.
class FreshProcessServices {
public:
    FreshProcessServices() : _previousDataRoot(DataFolder::root()) {
        static int folders = 0;
        _dataFolder = std::filesystem::temp_directory_path() /
                      ("kitefight-test-data-" + std::to_string(::getpid()) + "-" + std::to_string(++folders));
        std::error_code ignored;
        std::filesystem::remove_all(_dataFolder, ignored);
        std::filesystem::create_directories(_dataFolder);
        DataFolder::SetRoot(_dataFolder);
        Reset();
    }
    ~FreshProcessServices() {
        Reset();
        DataFolder::SetRoot(_previousDataRoot);
        std::error_code ignored;
        std::filesystem::remove_all(_dataFolder, ignored);
    }
    FreshProcessServices(const FreshProcessServices&) = delete;
    FreshProcessServices& operator=(const FreshProcessServices&) = delete;

    const std::filesystem::path& dataFolder() const { return _dataFolder; }

private:
    static void Reset() {
        Time::Reset();
        InputDevices::Current().Reset();
        PointerQueue::Current().Clear();
        Application::Reset();
        AudioListener::SetVolume(1.f);
        AudioListener::SetPause(false);
    }

    std::filesystem::path _previousDataRoot;
    std::filesystem::path _dataFolder;
};

// Every engine service fresh for one test: the process-wide ones reset, then a new world with a
// new set of the registered services (see engine/app/EngineServices.h), and the log captured.
// Members are made in this order and go in reverse, as the services require.
struct FreshServices {
    FreshProcessServices process;
    World world;
    EngineServices services;
    CaptureSink log;
};

// The fixture for tests that need the engine's services: a test reads them as members.
class ServicesTest : public ::testing::Test {
protected:
    FreshServices fresh;
    World& world = fresh.world;
    EngineServices& services = fresh.services;
    CaptureSink& log = fresh.log;
};

}  // namespace engine::testing
