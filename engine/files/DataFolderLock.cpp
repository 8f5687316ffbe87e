#include "engine/files/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "engine/files/DataFolder.h"
#include "engine/log/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

constexpr const char* kInUse = "the data folder is in use by another running game";
constexpr const char* kReadOnly = "the data folder cannot be written";

// The process id the holder wrote into the lock file, or empty.
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return {};
    std::string id;
    for (ssize_t i = 0; i < got && text[i] >= '0' && text[i] <= '9'; ++i) id += text[i];
    return id;
}

}  // namespace

DataFolderLock::~DataFolderLock() { Release(); }

DataFolderLock::Status DataFolderLock::Acquire() {
    if (_status == Status::Held || _status == Status::InUse) return _status;
    const auto unavailable = [&](int error) {
        Log::Warning(
            "Could not lock the data folder ({}); another game on the same folder could overwrite "
            "this game's files",
            std::generic_category().message(error));
        _status = Status::Unavailable;
        return _status;
    };
    if (DataFolder::root().empty()) return unavailable(ENOENT);
#ifdef __EMSCRIPTEN__
    // Every tab of the page shares the saved files (IndexedDB), and a tab's files live in its own
    // memory, where a lock file locks nothing: the page takes its lock for the tab before main
    // runs (web/glue.js) and tells the outcome here.
    // (JavaScript, laid out by the C++ formatter: no === in it.)
    const int page =
        EM_ASM_INT({ return typeof Module.kfFolderLock == 'number' ? Module.kfFolderLock : -1; });
    if (page < 0) return unavailable(ENOLCK);
    if (page == 0) {
        Log::Warning(
            "The data folder is in use by another running game (another tab); this game runs without "
            "saving");
        DataFolder::DisableWrites(kInUse);
        _status = Status::InUse;
        return _status;
    }
    _status = Status::Held;
    DataFolder::RemoveLeftoverTemporaries();
    return _status;
#endif
    const int folder = ::open(DataFolder::root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return unavailable(errno);
    _fd = ::openat(folder, kFileName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    const int openError = errno;
    ::close(folder);
    if (_fd < 0 && (openError == EACCES || openError == EPERM || openError == EROFS)) {
        // Every write would fail the same way: say so once, and leave what is saved untouched.
        Log::Warning("The data folder {} cannot be written ({}); this game runs without saving",
                     DataFolder::root().string(), std::generic_category().message(openError));
        DataFolder::DisableWrites(kReadOnly);
        _status = Status::ReadOnly;
        return _status;
    }
    if (_fd < 0) return unavailable(openError);

    if (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK) {
            ::close(_fd);
            _fd = -1;
            return unavailable(error);
        }
        const std::string holder = HolderOf(_fd);
        ::close(_fd);
        _fd = -1;
        Log::Warning("The data folder is in use by another running game{}; this game runs without saving",
                     holder.empty() ? std::string() : " (process " + holder + ")");
        DataFolder::DisableWrites(kInUse);
        _status = Status::InUse;
        return _status;
    }
    // Who holds it, for the message another game shows.
    const std::string id = std::to_string(::getpid()) + "\n";
    if (::ftruncate(_fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(_fd, id.data(), id.size(), 0);
    }
    _status = Status::Held;
    DataFolder::RemoveLeftoverTemporaries();
    return _status;
}

void DataFolderLock::Release() {
    if (_status == Status::InUse || _status == Status::ReadOnly) DataFolder::EnableWrites();
    // Closing the file drops the lock; the file stays, so no other game ever locks a file that is
    // about to be removed.
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    _status = Status::NotTried;
}

}  // namespace engine
