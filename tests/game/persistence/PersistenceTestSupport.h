/*
 * Gives persistence tests a data folder of their own, a world with the player data, save system
 * and event channels, and helpers to write, read and list files. The constructor points the shared
 * data folder root at the new folder and the destructor puts the old one back. A test can place
 * files with Put, start a SaveManager through StartGame and then check the folder, the log and the
 * announced volumes.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/files/DataFolder.h"
#include "engine/log/Log.h"
#include "game/core/DataControllerSO.h"
#include "game/core/FloatEventChannelSO.h"
#include "game/core/VoidEventChannelSO.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SaveSystem.h"

namespace kitefight::persistencetest {

namespace fs = std::filesystem;

// A record the backup holds in tests: every value differs from the new-game values.
inline constexpr const char* kGoodRecord =
    R"({"_unlockedKiteIds":["kite-b"],"_unlockedReelIds":["reel-b"],"_unlockedEnvironmentIds":[],)"
    R"("_unlockedLevels":5,"_musicVolume":0.5,"_sfxVolume":0.25,"_hasPrivacyPolicyConsent":true,)"
    R"("showTutorial":false})";

// An empty data folder of its own, the player data and save system assets, the two volume
// channels (with what they announced), and a persistent-managers scene to start a SaveManager in.
class PersistenceTest : public ::testing::Test {
public:
    struct Announcement {
        std::string channel;
        float value;
        bool operator==(const Announcement&) const = default;
        friend void PrintTo(const Announcement& a, std::ostream* os) { *os << a.channel << " " << a.value; }
    };

protected:
    PersistenceTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised tests have slashes in their names, which would otherwise turn into nested
        // folders.
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id and the test name keep tests that run at the same time apart.
        folder = fs::temp_directory_path() / ("kf-persist-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        previousRoot = engine::DataFolder::root();
        engine::DataFolder::SetRoot(folder);

        auto& assets = world.assets();
        data = &assets.Create<DataControllerSO>("PlayerData");
        saveSystem = &assets.Create<SaveSystem>("SaveSystem");
        saveSystem->_playerData = data;
        saveChannel = &assets.Create<VoidEventChannelSO>("SaveDataChannel");
        musicChannel = &assets.Create<FloatEventChannelSO>("MusicVolumeChannel");
        sfxChannel = &assets.Create<FloatEventChannelSO>("SFXVolumeChannel");
        // Both channels append to one list, so the order between them is kept; the destructor
        // removes the callbacks under the same key, this.
        musicChannel->OnEventRaised.Add(this, [this](float v) { announced.push_back({"music", v}); });
        sfxChannel->OnEventRaised.Add(this, [this](float v) { announced.push_back({"sfx", v}); });
        world.scenes().Register("PersistentManagers", nullptr);
        scene = world.scenes().LoadSceneNow("PersistentManagers");
    }
    ~PersistenceTest() override {
        // The scenes go first, while the channels, the save system and the data folder are still
        // there for whatever runs on unloading.
        world.scenes().UnloadAll();
        musicChannel->OnEventRaised.Remove(this);
        sfxChannel->OnEventRaised.Remove(this);
        engine::DataFolder::SetRoot(previousRoot);
        fs::remove_all(folder);
    }

    // Creates the save manager as the persistent-managers scene does; its start-up runs at once.
    SaveManager& StartGame() {
        engine::GameObject& object = scene->CreateObject("SaveManager");
        // Inactive while the fields are filled, so the manager starts with all of them in place.
        // Files the start-up should find have to be in the folder before StartGame is called.
        object.SetActive(false);
        auto& manager = object.AddComponent<SaveManager>();
        manager.SaveDataEvent = saveChannel;
        manager._dataController = data;
        manager._saveSystem = saveSystem;
        manager._changeMusicVolumeEventChannel = musicChannel;
        manager._changeSFXVolumeEventChannel = sfxChannel;
        object.SetActive(true);
        return manager;
    }

    void Put(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is in the file when
        // Put returns.
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        // A missing file fails the test without stopping it, and the result is then an empty
        // string.
        EXPECT_TRUE(in.good()) << name << " is missing";
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // symlink_status does not follow links, so a dangling link counts as present.
    bool Has(const std::string& name) const { return fs::exists(fs::symlink_status(folder / name)); }
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order; sorting makes the list comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> Lines(engine::LogLevel level) const {
        std::vector<std::string> lines;
        for (const auto& line : log.lines())
            if (line.level == level) lines.push_back(line.text);
        return lines;
    }

    fs::path folder;
    fs::path previousRoot;
    // Declared before the world and so destroyed after it: messages logged while the world is torn
    // down still have a sink.
    engine::CaptureSink log;
    engine::World world;
    engine::Scene* scene = nullptr;
    DataControllerSO* data = nullptr;
    SaveSystem* saveSystem = nullptr;
    VoidEventChannelSO* saveChannel = nullptr;
    FloatEventChannelSO* musicChannel = nullptr;
    FloatEventChannelSO* sfxChannel = nullptr;
    std::vector<Announcement> announced;
};

}  // namespace kitefight::persistencetest
