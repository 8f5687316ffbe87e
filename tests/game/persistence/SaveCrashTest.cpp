#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/files/DataFolder.h"
#include "engine/files/DataFolderLock.h"
#include "engine/log/Log.h"
#include "game/core/DataControllerSO.h"
#include "game/persistence/SaveSystem.h"

namespace kitefight {
namespace {

namespace fs = std::filesystem;

// How many times the saving game is killed: 200 here, more from the stress target
// (KF_SAVE_CRASH_KILLS=5000).
int KillCount() {
    const char* text = std::getenv("KF_SAVE_CRASH_KILLS");
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : 200;
}

constexpr const char* kSequencePrefix = "seq-";

// The sequence number of the record on disk as the game would load it; -1 when it would start a new game.
int64_t LoadedSequence(SaveSystem& system) {
    if (!system.LoadSaveDataFromDisk()) return -1;
    const auto& ids = system.saveData._unlockedKiteIds;
    if (!ids || ids->empty() || ids->front().rfind(kSequencePrefix, 0) != 0) return -2;
    return std::stoll(ids->front().substr(4));
}

// The child: a game that starts (takes the folder's lock, loads its save) and then saves as fast as
// it can, each record numbered one past the last, and reports each number once the save returned.
[[noreturn]] void SaveForever(int acknowledgements) {
    engine::DataFolderLock lock;
    if (lock.Acquire() != engine::DataFolderLock::Status::Held) ::_exit(5);
    DataControllerSO data;
    SaveSystem system;
    system._playerData = &data;
    int64_t sequence = LoadedSequence(system);
    if (sequence == -2) ::_exit(6);
    if (sequence >= 0) {
        data.LoadSavedSettings(system.saveData);
    } else {
        system.saveData._unlockedKiteIds = data.SharedUnlockedKiteIds();
    }
    for (;;) {
        ++sequence;
        // Some kilobytes, so that a kill often lands in the middle of a write.
        auto& ids = data.UnlockedKiteIds();
        ids.assign(200, "kite-padding-0123456789");
        ids.front() = kSequencePrefix + std::to_string(sequence);
        data.SetUnlockedLevels(static_cast<int32_t>(sequence % 10));
        if (!system.SaveDataToDisk()) ::_exit(4);
        if (::write(acknowledgements, &sequence, sizeof sequence) != sizeof sequence) ::_exit(7);
    }
}

class SaveCrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("kf-savecrash-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        previousRoot = engine::DataFolder::root();
        engine::DataFolder::SetRoot(folder);
    }
    void TearDown() override {
        engine::DataFolder::SetRoot(previousRoot);
        fs::remove_all(folder);
    }

    fs::path folder;
    fs::path previousRoot;
};

// After every kill the game loads the last acknowledged record, or the one that was being saved
// when the kill came (written but not yet acknowledged). It never loses one and never starts over.
TEST_F(SaveCrashTest, AKilledSaveNeverLosesAnAcknowledgedRecord) {
    const int kills = KillCount();
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> delayMicroseconds(0, 2000);
    int64_t onDisk = -1;
    int killsAfterASave = 0;
    for (int kill = 0; kill < kills; ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            SaveForever(pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        // Every other kill comes once the child has saved at least once, the others at any moment
        // from its start (while it takes the lock or loads).
        int64_t acknowledged = onDisk;
        int64_t sequence = 0;
        if (kill % 2 == 1 && ::read(pipeEnds[0], &sequence, sizeof sequence) == sizeof sequence)
            acknowledged = sequence;
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving game stopped by itself with status "
                                         << WEXITSTATUS(status) << " (kill " << kill << ")";

        while (::read(pipeEnds[0], &sequence, sizeof sequence) == sizeof sequence) acknowledged = sequence;
        ::close(pipeEnds[0]);
        if (acknowledged != onDisk) ++killsAfterASave;

        engine::CaptureSink log;
        DataControllerSO data;
        SaveSystem system;
        system._playerData = &data;
        const int64_t loaded = LoadedSequence(system);
        ASSERT_TRUE(loaded == acknowledged || loaded == acknowledged + 1)
            << "kill " << kill << ": loaded record " << loaded << ", last acknowledged " << acknowledged;
        for (const auto& line : log.lines()) {
            // Falling back to the backup (killed between its two renames) is fine; anything else is not.
            EXPECT_EQ(line.text, "save.fash is missing; the backup save.fash.bak was loaded")
                << "kill " << kill;
        }
        onDisk = loaded;
    }
    EXPECT_GE(killsAfterASave, kills / 2);
    ::testing::Test::RecordProperty("killsAfterASave", killsAfterASave);

    // The next game's lock clears what the killed writes left behind.
    engine::DataFolderLock lock;
    ASSERT_EQ(lock.Acquire(), engine::DataFolderLock::Status::Held);
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == ".lock" || name == "save.fash" || name == "save.fash.bak") << name << " was left";
    }
}

}  // namespace
}  // namespace kitefight
