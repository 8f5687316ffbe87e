/*
 * Reads, writes, moves and deletes named files under one root folder without following symbolic
 * links inside it. A name is first normalised as text by RelativePath; Locate then walks it folder
 * by folder and hands back an open descriptor for the last folder plus the final part, and the
 * later system calls work relative to that descriptor instead of a full path. Whole-file writes go
 * to a temporary file that Commit renames into place, while appends go straight to the file. The
 * root and the reason for writes being off are shared by the calls, so both need to be settled
 * before files are used.
 */
#include "engine/files/DataFolder.h"

#if !defined(__unix__) && !defined(__APPLE__)
#error "The data folder needs openat() and O_NOFOLLOW (a POSIX system)"
#endif

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// EM_ASM's JavaScript names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kNoSuchFile = DataFolder::kNoSuchFile;
constexpr const char* kIsFolder = "it is a folder";
constexpr const char* kIsLink = "it is a symbolic link";
constexpr const char* kNotRegular = "it is not a regular file";
constexpr const char* kNoRoot = "the data folder is not set";
constexpr const char* kTemporarySuffix = ".tmp";
constexpr size_t kTokenDigits = 16;

// The folder-relative path a name stands for, normalised; empty when the name is refused.
fs::path RelativePath(std::string_view name) {
    // A null byte inside the name would cut it short in the C calls, which would then open another
    // file than the one checked.
    if (name.empty() || name.find('\0') != std::string_view::npos) return {};
    const fs::path path{std::string(name)};
    if (path.has_root_path()) return {};
    fs::path normal;
    // ".." is resolved on the text alone, before the disk is touched: "a/./b/../c" goes through
    // depths 1, 2, 1, 2 and gives "a/c", while "a/../../b" meets its second ".." at depth 0 and is
    // refused.
    int depth = 0;
    for (const fs::path& part : path) {
        const auto& text = part.native();
        if (text.empty() || part == ".") continue;
        if (part == "..") {
            if (depth == 0) return {};  // climbs out of the folder
            --depth;
            normal = normal.parent_path();
            continue;
        }
        ++depth;
        normal /= part;
    }
    return normal;  // empty when the name is the folder itself
}

void LogRefused(std::string_view name) {
    Log::Error("Refused data file name \"{}\": it must be a relative name inside the data folder", name);
}

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// Hands a failure to the caller, or logs it when the caller did not ask for the reason.
bool Fail(std::string* reason, std::string cause, std::string message) {
    if (reason) {
        *reason = std::move(cause);
    } else {
        Log::Error(message);
    }
    return false;
}

bool Succeed(std::string* reason) {
    if (reason) reason->clear();
    return true;
}

// An open file descriptor, closed when it goes.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : _fd(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        // Without this test a self-assignment would close the very descriptor it is meant to keep.
        if (this != &other) {
            Reset();
            _fd = std::exchange(other._fd, -1);
        }
        return *this;
    }
    int get() const { return _fd; }
    bool ok() const { return _fd >= 0; }
    int Release() { return std::exchange(_fd, -1); }
    void Reset() {
        if (_fd >= 0) ::close(_fd);
        // Forgotten at once, since the system may hand the same number out again and a second
        // close would then hit another file.
        _fd = -1;
    }

private:
    int _fd = -1;
};

// The cause for an open that failed with `error` on a name opened without following links.
std::string OpenCause(int error) {
    if (error == ELOOP) return kIsLink;
    if (error == ENOENT) return kNoSuchFile;
    if (error == ENXIO) return kNotRegular;  // a pipe with no reader, a device with nothing behind it
    return ErrnoText(error);
}

// The folder that holds a name's last part, opened without following a link on the way, and that
// last part. Missing sub-folders are made when `create`.
struct Location {
    Fd folder;
    std::string leaf;
};

// Walks the name from the root one folder at a time and leaves the last part unopened: "a/b/c.txt"
// opens the root, "a" and "b", and gives "c.txt" as leaf. The name must already have passed
// RelativePath, since parts.back() needs at least one part. The root itself is opened without
// O_NOFOLLOW and may be a link.
bool Locate(std::string_view name, bool create, Location& where, std::string& cause) {
    const fs::path relative = RelativePath(name);
    Fd folder(::open(DataFolder::root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.ok()) {
        cause = ErrnoText(errno);
        return false;
    }
    std::vector<std::string> parts;
    for (const fs::path& part : relative) parts.push_back(part.string());
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const char* part = parts[i].c_str();
        // O_NOFOLLOW covers only the last part of a path, so each folder is opened by itself,
        // relative to the one before.
        int fd = ::openat(folder.get(), part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT && create) {
            // EEXIST means that someone else made it in between. The second open then decides
            // whether what stands there is a real folder.
            if (::mkdirat(folder.get(), part, 0755) != 0 && errno != EEXIST) {
                cause = ErrnoText(errno);
                return false;
            }
            fd = ::openat(folder.get(), part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (fd < 0) {
            // Saved first, because fstatat below may overwrite errno. The extra look is needed as
            // a link opened with O_DIRECTORY can be reported as a plain ENOTDIR.
            const int error = errno;
            struct stat info {};
            const bool link =
                ::fstatat(folder.get(), part, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
            cause = link ? std::string("\"") + part + "\" on the way is a symbolic link"
                         : (error == ENOTDIR ? std::string("\"") + part + "\" on the way is not a folder"
                                             : OpenCause(error));
            return false;
        }
        folder = Fd(fd);
    }
    where.folder = std::move(folder);
    where.leaf = parts.back();
    return true;
}

// A regular file of the data folder opened for reading, quietly: without following a link, and
// never waiting on a pipe or a device. Not ok when the name is refused or no such file is there.
Fd OpenRegularQuietly(std::string_view name, struct stat& info) {
    if (RelativePath(name).empty() || DataFolder::root().empty()) return Fd(-1);
    Location where;
    std::string cause;
    if (!Locate(name, false, where, cause)) return Fd(-1);
    Fd file(::openat(where.folder.get(), where.leaf.c_str(),
                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // fstat looks at the file that was opened, not at the name, so size and type belong to what is
    // then read.
    if (!file.ok() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return Fd(-1);
    return file;
}

// What is at `leaf` in `folder`, without following a link: 0 when nothing is there.
mode_t TypeAt(int folder, const std::string& leaf) {
    struct stat info {};
    if (::fstatat(folder, leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return 0;
    return info.st_mode & S_IFMT;
}

// Why a write to `name` cannot begin, or empty once `where` holds the file's folder (reached without
// links, missing sub-folders made) and no folder stands at the name. `writesOff` says why writes are
// off, or is empty.
std::string WriteTarget(std::string_view name, const std::string& writesOff, Location& where) {
    // Both refusals come before Locate, which makes missing sub-folders: with writes off the disk
    // is left as it was.
    if (DataFolder::root().empty()) return kNoRoot;
    if (!writesOff.empty()) return writesOff;
    std::string cause;
    if (!Locate(name, true, where, cause)) return cause;
    if (TypeAt(where.folder.get(), where.leaf) == S_IFDIR) return kIsFolder;
    return {};
}

bool WriteAll(int fd, std::string_view text, std::string& cause) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        // write may take less than it is given: of 10 bytes it may take 4, and the next round
        // offers the other 6. Empty text writes nothing and succeeds.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            cause = ErrnoText(errno);
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// A name no other write, in this process or another, picks: process id, a counter and random bits.
std::string TemporaryName(const std::string& leaf) {
    static std::atomic<uint64_t> counter{0};
    static const uint64_t seed = [] {
        std::random_device device;
        return (static_cast<uint64_t>(device()) << 32) ^ device() ^
               static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }();
    // The multiplier is odd, so different counter values give different products in 64 bits, and
    // names made by one process do not repeat a token. The process id is read on each call, which
    // helps to set a forked child apart from its parent although it inherits seed and counter.
    uint64_t token =
        seed ^ (static_cast<uint64_t>(::getpid()) << 40) ^ (counter.fetch_add(1) * 0x9e3779b97f4a7c15ULL);
    std::string digits(kTokenDigits, '0');
    // Filled from the right, lowest four bits first; a token of 0x1f gives fourteen zeros and then
    // "1f".
    for (size_t i = kTokenDigits; i-- > 0; token >>= 4) digits[i] = "0123456789abcdef"[token & 0xf];
    // IsTemporaryName recognises this exact shape, so the two must change together: "a.txt"
    // becomes ".a.txt.", 16 hex digits and ".tmp".
    return "." + leaf + "." + digits + kTemporarySuffix;
}

// In the browser the files live in memory until the page writes them to IndexedDB; every change
// asks the page to. A committed record is named, so the page can say when the database has it.
void FilesChanged([[maybe_unused]] const std::string* committed = nullptr) {
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
            if (Module.kfFilesChanged) Module.kfFilesChanged($0 ? UTF8ToString($0) : null);
        },
        committed != nullptr ? committed->c_str() : nullptr);
#endif
}

// Flushing a file saves its contents; its name lives in the folder, which needs an fsync of its
// own for a rename to last.
void SyncFolder(int folder, const std::string* committed = nullptr) {
    ::fsync(folder);
    FilesChanged(committed);
}

}  // namespace

void DataFolder::SetRoot(fs::path root) { _root = std::move(root); }

// Checks the text of the name only. Unlike the calls that open files, it does not look for links
// on the way.
fs::path DataFolder::FullPath(std::string_view name) {
    const fs::path relative = RelativePath(name);
    if (relative.empty()) return {};
    return _root / relative;
}

bool DataFolder::IsValidName(std::string_view name) { return !RelativePath(name).empty(); }

bool DataFolder::IsTemporaryName(std::string_view leaf) {
    const size_t suffix = std::char_traits<char>::length(kTemporarySuffix);
    // The shortest match is a dot, one character of leaf, a dot, 16 digits and the 4 characters of
    // the suffix, 23 in all. The test also keeps the subtractions below from going under zero.
    if (leaf.size() < 1 + 1 + 1 + kTokenDigits + suffix || leaf.front() != '.') return false;
    if (leaf.substr(leaf.size() - suffix) != kTemporarySuffix) return false;
    const std::string_view token = leaf.substr(leaf.size() - suffix - kTokenDigits, kTokenDigits);
    if (leaf[leaf.size() - suffix - kTokenDigits - 1] != '.') return false;
    for (char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

void DataFolder::DisableWrites(std::string reason) {
    // An empty _writesOff means that writes are on, so an empty reason has to be replaced.
    _writesOff = reason.empty() ? std::string("writes are off") : std::move(reason);
}

void DataFolder::EnableWrites() { _writesOff.clear(); }

bool DataFolder::Exists(std::string_view name) {
    if (RelativePath(name).empty()) {
        LogRefused(name);
        return false;
    }
    if (_root.empty()) {
        Log::Error("Failed to check data file \"{}\": {}", name, kNoRoot);
        return false;
    }
    Location where;
    std::string cause;
    if (!Locate(name, false, where, cause)) return false;
    return TypeAt(where.folder.get(), where.leaf) == S_IFREG;
}

bool DataFolder::SizeOf(std::string_view name, std::uint64_t& size) {
    // Set first, so size is 0 whenever the result is false. No failure is logged here.
    size = 0;
    if (RelativePath(name).empty() || _root.empty()) return false;
    Location where;
    std::string cause;
    if (!Locate(name, false, where, cause)) return false;
    struct stat info {};
    if (::fstatat(where.folder.get(), where.leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISREG(info.st_mode)) return false;
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

// out is emptied at the start and filled only after the whole file has been read, so a failure
// never hands back part of one.
bool DataFolder::ReadText(std::string_view name, std::string& out, std::string* reason,
                          std::size_t maxBytes) {
    out.clear();
    if (RelativePath(name).empty()) {
        LogRefused(name);
        if (reason) *reason = "refused name";
        return false;
    }
    const auto fail = [&](std::string cause) {
        std::string message = fmt::format("Failed to read data file \"{}\": {}", name, cause);
        return Fail(reason, std::move(cause), std::move(message));
    };
    if (_root.empty()) return fail(kNoRoot);
    Location where;
    std::string cause;
    if (!Locate(name, false, where, cause)) return fail(cause);
    // Non-blocking, so a pipe planted at the name cannot hold the game up; fstat then refuses it.
    Fd file(::openat(where.folder.get(), where.leaf.c_str(),
                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.ok()) return fail(OpenCause(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return fail(ErrnoText(errno));
    if (S_ISDIR(info.st_mode)) return fail(kIsFolder);
    if (!S_ISREG(info.st_mode)) return fail(kNotRegular);
    const auto tooLarge = [&] { return fail(fmt::format("it is larger than {} bytes", maxBytes)); };
    // A file of exactly maxBytes passes. Testing before the reserve keeps a huge file from
    // claiming memory; the test in the loop covers bytes added later.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return tooLarge();

    std::string text;
    text.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(ErrnoText(errno));
        }
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
        if (text.size() > maxBytes) return tooLarge();  // it grew while being read
    }
    out = std::move(text);
    return Succeed(reason);
}

// Fills the parts one after another and succeeds only when the file is exactly as long as they are
// together: parts of 4 and 12 bytes need a file of 16. On failure some parts may already have been
// overwritten.
bool DataFolder::ReadExactly(std::string_view name, std::span<const std::span<char>> parts) {
    struct stat info {};
    const Fd file = OpenRegularQuietly(name, info);
    if (!file.ok()) return false;
    std::uint64_t total = 0;
    for (const std::span<char> part : parts) total += part.size();
    if (static_cast<std::uint64_t>(info.st_size) != total) return false;
    for (const std::span<char> part : parts) {
        size_t done = 0;
        while (done < part.size()) {
            const ssize_t got = ::read(file.get(), part.data() + done, part.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;  // an error, or it shrank while being read
            done += static_cast<size_t>(got);
        }
    }
    // Nothing may follow: it grew while being read.
    char extra = 0;
    ssize_t got = 0;
    do got = ::read(file.get(), &extra, 1);
    while (got < 0 && errno == EINTR);
    return got == 0;
}

DataFolder::StagedFile::~StagedFile() { Abandon(); }

void DataFolder::StagedFile::Abandon() {
    // _folder doubles as the mark that something is staged, so a repeated call, or the destructor
    // after a Commit, does nothing.
    if (_folder < 0) return;
    ::unlinkat(_folder, _temporary.c_str(), 0);
    ::close(_folder);
    _folder = -1;
}

// A failure drops the temporary file, so a new attempt has to begin with Stage. Success uses the
// staged file up too: a second Commit fails with "nothing was staged".
bool DataFolder::StagedFile::Commit(std::string* reason) {
    const auto fail = [&](std::string cause) {
        std::string message = fmt::format("Failed to write data file \"{}\": {}", _name, cause);
        Abandon();
        return Fail(reason, std::move(cause), std::move(message));
    };
    if (_folder < 0) return fail("nothing was staged");
    // Asked again although Stage has asked, because writes may have been turned off in between.
    if (!_writesOff.empty()) return fail(_writesOff);
    if (TypeAt(_folder, _leaf) == S_IFDIR) return fail(kIsFolder);
    // rename() replaces whatever is at the name, a link included, and never writes through it.
    if (::renameat(_folder, _temporary.c_str(), _folder, _leaf.c_str()) != 0) return fail(ErrnoText(errno));
    SyncFolder(_folder, &_name);
    ::close(_folder);
    _folder = -1;
    return Succeed(reason);
}

bool DataFolder::Stage(std::string_view name, std::string_view text, StagedFile& staged,
                       std::string* reason) {
    // An object holds one staged file; an earlier one not committed is removed, even if this call
    // then fails.
    staged.Abandon();
    if (RelativePath(name).empty()) {
        LogRefused(name);
        if (reason) *reason = "refused name";
        return false;
    }
    const auto fail = [&](std::string cause) {
        std::string message = fmt::format("Failed to write data file \"{}\": {}", name, cause);
        return Fail(reason, std::move(cause), std::move(message));
    };
    Location where;
    if (std::string cause = WriteTarget(name, _writesOff, where); !cause.empty())
        return fail(std::move(cause));
    std::string cause;

    // Exclusive creation of a fresh name: nothing planted beforehand (a link, another game's file)
    // is ever opened.
    std::string temporary;
    Fd file;
    // Only a name already taken is worth another try; any other error ends the call at once. After
    // 8 taken names it gives up.
    for (int attempt = 0; attempt < 8 && !file.ok(); ++attempt) {
        temporary = TemporaryName(where.leaf);
        file = Fd(::openat(where.folder.get(), temporary.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!file.ok() && errno != EEXIST) return fail(ErrnoText(errno));
    }
    if (!file.ok()) return fail(ErrnoText(EEXIST));
    const auto discard = [&](std::string why) {
        file.Reset();
        ::unlinkat(where.folder.get(), temporary.c_str(), 0);
        return fail(std::move(why));
    };
    if (!WriteAll(file.get(), text, cause)) return discard(cause);
    // On the disk before any rename exposes it.
    if (::fsync(file.get()) != 0) return discard(ErrnoText(errno));
    // Closed by hand rather than by Fd, because close can report a write error that the destructor
    // would drop. Release comes first, so the descriptor is not closed twice.
    if (::close(file.Release()) != 0) return discard(ErrnoText(errno));

    // Handed over only when every step has succeeded, so a failed Stage leaves staged empty.
    staged._folder = where.folder.Release();
    staged._temporary = std::move(temporary);
    staged._leaf = where.leaf;
    staged._name = std::string(name);
    return Succeed(reason);
}

// Someone opening the name gets the old contents or the new, never a mixture, as one rename
// switches it after the text is complete.
bool DataFolder::WriteText(std::string_view name, std::string_view text, std::string* reason) {
    StagedFile staged;
    if (!Stage(name, text, staged, reason)) return false;
    return staged.Commit(reason);
}

bool DataFolder::AppendText(std::string_view name, std::string_view text, std::string* reason) {
    if (RelativePath(name).empty()) {
        LogRefused(name);
        if (reason) *reason = "refused name";
        return false;
    }
    const auto fail = [&](std::string cause) {
        std::string message = fmt::format("Failed to append to data file \"{}\": {}", name, cause);
        return Fail(reason, std::move(cause), std::move(message));
    };
    Location where;
    if (std::string cause = WriteTarget(name, _writesOff, where); !cause.empty())
        return fail(std::move(cause));
    std::string cause;
    // Appends go straight into the file, without a temporary. O_APPEND places each write at the
    // end as it is at that moment, and a missing file is created. O_NONBLOCK keeps a pipe with no
    // reader from blocking the open, which fails with ENXIO instead.
    Fd file(::openat(where.folder.get(), where.leaf.c_str(),
                     O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
    if (!file.ok()) return fail(OpenCause(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return fail(ErrnoText(errno));
    if (!S_ISREG(info.st_mode)) return fail(kNotRegular);

    if (!WriteAll(file.get(), text, cause)) return fail(cause);
    FilesChanged();
    return Succeed(reason);
}

bool DataFolder::EndsMidLine(std::string_view name) {
    struct stat info {};
    const Fd file = OpenRegularQuietly(name, info);
    if (!file.ok() || info.st_size == 0) return false;
    char last = '\n';
    // For "ab\ncd", 5 bytes long, this reads offset 4, finds 'd' and gives true; "ab\n" gives
    // false, as does a failed read.
    return ::pread(file.get(), &last, 1, info.st_size - 1) == 1 && last != '\n';
}

bool DataFolder::Delete(std::string_view name, std::string* reason) {
    if (RelativePath(name).empty()) {
        LogRefused(name);
        if (reason) *reason = "refused name";
        return false;
    }
    const auto fail = [&](std::string cause) {
        std::string message = fmt::format("Failed to delete data file \"{}\": {}", name, cause);
        return Fail(reason, std::move(cause), std::move(message));
    };
    if (_root.empty()) return fail(kNoRoot);
    if (!_writesOff.empty()) return fail(_writesOff);
    Location where;
    std::string cause;
    // create is false, so a failed delete does not leave new sub-folders behind.
    if (!Locate(name, false, where, cause)) return fail(cause);
    const mode_t type = TypeAt(where.folder.get(), where.leaf);
    if (type == 0) return fail(kNoSuchFile);
    if (type == S_IFDIR) return fail(kIsFolder);
    // unlink removes a link itself, never its target.
    if (::unlinkat(where.folder.get(), where.leaf.c_str(), 0) != 0) return fail(OpenCause(errno));
    FilesChanged();
    return Succeed(reason);
}

bool DataFolder::Move(std::string_view from, std::string_view to, std::string* reason) {
    for (std::string_view name : {from, to}) {
        if (RelativePath(name).empty()) {
            LogRefused(name);
            if (reason) *reason = "refused name";
            return false;
        }
    }
    const auto fail = [&](std::string cause) {
        std::string message = fmt::format("Failed to move data file \"{}\" to \"{}\": {}", from, to, cause);
        return Fail(reason, std::move(cause), std::move(message));
    };
    if (_root.empty()) return fail(kNoRoot);
    if (!_writesOff.empty()) return fail(_writesOff);
    Location source;
    Location target;
    std::string cause;
    if (!Locate(from, false, source, cause)) return fail(cause);
    const mode_t type = TypeAt(source.folder.get(), source.leaf);
    if (type == 0) return fail(kNoSuchFile);
    if (type == S_IFDIR) return fail(kIsFolder);
    // Located only once the source is known to exist, because this may make sub-folders. A file
    // already at the target is replaced by the rename.
    if (!Locate(to, true, target, cause)) return fail(cause);
    if (TypeAt(target.folder.get(), target.leaf) == S_IFDIR)
        return fail(fmt::format("\"{}\" is a folder", to));
    // The entry moves as it is: a link stays a link and is not followed.
    if (::renameat(source.folder.get(), source.leaf.c_str(), target.folder.get(), target.leaf.c_str()) != 0)
        return fail(ErrnoText(errno));
    // The folder that gained the entry is flushed before the one that lost it, so the new name is
    // sent to the disk first.
    SyncFolder(target.folder.get());
    struct stat sourceInfo {};
    struct stat targetInfo {};
    // Compared by device and inode: moving "a/x" to "a/y" flushes "a" once. If either fstat fails
    // the folders count as different, which costs no more than a second flush.
    const bool sameFolder = ::fstat(source.folder.get(), &sourceInfo) == 0 &&
                            ::fstat(target.folder.get(), &targetInfo) == 0 &&
                            sourceInfo.st_dev == targetInfo.st_dev && sourceInfo.st_ino == targetInfo.st_ino;
    if (!sameFolder) SyncFolder(source.folder.get());
    return Succeed(reason);
}

// Looks only at the root's own entries, not into sub-folders. A file that is staged but not yet
// committed matches as well, so this belongs at a time when no write is under way.
int DataFolder::RemoveLeftoverTemporaries() {
    if (_root.empty() || !_writesOff.empty()) return 0;
    Fd folder(::open(_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.ok()) return 0;
    // fdopendir takes the descriptor over and closedir closes it, so it gets a copy and folder
    // stays open for the deletions.
    Fd listing(::dup(folder.get()));
    if (!listing.ok()) return 0;
    DIR* dir = ::fdopendir(listing.get());
    if (!dir) return 0;
    listing.Release();  // the DIR owns it now
    // Gathered first, so no entry is removed while readdir is still walking the folder.
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir))
        if (IsTemporaryName(entry->d_name)) leftovers.emplace_back(entry->d_name);
    ::closedir(dir);
    int removed = 0;
    for (const std::string& leaf : leftovers) {
        if (TypeAt(folder.get(), leaf) == S_IFDIR) continue;
        if (::unlinkat(folder.get(), leaf.c_str(), 0) == 0) ++removed;
    }
    return removed;
}

}  // namespace engine
