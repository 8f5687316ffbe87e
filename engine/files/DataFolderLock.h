#pragma once

#include <string>

namespace engine {

// One running game per data folder. Two games writing the same folder race each other: records and
// log lines written by one are overwritten by the other. The lock is an advisory lock (flock) on a
// file in the folder; the system drops it when its process ends, however it ends, so a crash never
// leaves a stale lock behind.
//
// The app takes it right after it has chosen the data folder (DataFolder::SetRoot) and keeps it
// for the whole run:
//
//   engine::DataFolderLock folderLock;
//   folderLock.Acquire();   // logs its own warning when the folder is in use
//
// When another running game holds the lock, Acquire logs the warning
// `The data folder is in use by another running game (process N); this game runs without saving`
// and turns the folder's writes off, so the game still runs but never races the other one. Writes
// come back on when this lock object goes. When the folder cannot be written (read-only, or not
// the player's), Acquire logs
// `The data folder {path} cannot be written ({cause}); this game runs without saving`
// and turns writes off the same way: what is saved there stays as it is, and the game reads it.
// When the lock cannot be taken at all (a file system without locks), a warning says so and the game
// writes as usual.
//
// In the browser the tabs of the page share the saved files: the page's lock (web/glue.js) stands
// for the file's, and a second tab logs
// `The data folder is in use by another running game (another tab); this game runs without saving`.
class DataFolderLock {
public:
    enum class Status { NotTried, Held, InUse, ReadOnly, Unavailable };

    static constexpr const char* kFileName = ".lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock of the current data folder. Once held, removes the temporary files an earlier
    // game left when it stopped in the middle of a write.
    Status Acquire();
    // Gives the lock up (and turns writes back on if this lock turned them off).
    void Release();

    Status status() const { return _status; }
    bool held() const { return _status == Status::Held; }

private:
    int _fd = -1;
    Status _status = Status::NotTried;
};

}  // namespace engine
