#include "engine/files/DataFolder.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/log/Log.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define KF_POSIX_FILES 1
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kNoSuchFile = "no such file";
constexpr const char* kIsFolder = "it is a folder";
constexpr const char* kNoRoot = "the data folder is not set";

// The folder-relative path a name stands for, normalised; empty when the name is refused.
fs::path RelativePath(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return {};
    const fs::path path{std::string(name)};
    if (path.has_root_path()) return {};
    fs::path normal;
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

// Resolves a name for an operation; false when it is refused, which is logged in every case.
bool Resolve(std::string_view name, fs::path& full, std::string* reason = nullptr) {
    const fs::path relative = RelativePath(name);
    if (relative.empty()) {
        LogRefused(name);
        if (reason) *reason = "refused name";
        return false;
    }
    full = DataFolder::root() / relative;
    return true;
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

// Writes and flushes the bytes to a new file; on POSIX also to the disk, so the rename that
// follows never exposes a file whose data is not there yet.
bool WriteWholeFile(const fs::path& path, std::string_view text, std::string& cause) {
#ifdef KF_POSIX_FILES
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        cause = ErrnoText(errno);
        return false;
    }
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            cause = ErrnoText(errno);
            ::close(fd);
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    if (::fsync(fd) != 0) {
        cause = ErrnoText(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        cause = ErrnoText(errno);
        return false;
    }
    return true;
#else
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        cause = ErrnoText(errno);
        return false;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
        cause = ErrnoText(errno);
        return false;
    }
    return true;
#endif
}

// Makes a rename in `folder` durable (best effort; not all systems can sync a folder).
void SyncFolder([[maybe_unused]] const fs::path& folder) {
#ifdef KF_POSIX_FILES
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

bool EnsureParent(const fs::path& full, std::string& cause) {
    std::error_code ec;
    fs::create_directories(full.parent_path(), ec);
    if (ec) {
        cause = ec.message();
        return false;
    }
    return true;
}

}  // namespace

void DataFolder::SetRoot(fs::path root) { _root = std::move(root); }

fs::path DataFolder::FullPath(std::string_view name) {
    const fs::path relative = RelativePath(name);
    if (relative.empty()) return {};
    return _root / relative;
}

bool DataFolder::IsValidName(std::string_view name) { return !RelativePath(name).empty(); }

bool DataFolder::Exists(std::string_view name) {
    fs::path full;
    if (!Resolve(name, full)) return false;
    if (_root.empty())
        return Fail(nullptr, kNoRoot, fmt::format("Failed to check data file \"{}\": {}", name, kNoRoot));
    std::error_code ec;
    return fs::is_regular_file(full, ec);
}

bool DataFolder::ReadText(std::string_view name, std::string& out, std::string* reason) {
    out.clear();
    fs::path full;
    if (!Resolve(name, full, reason)) return false;
    const auto fail = [&](std::string cause) {
        std::string message = fmt::format("Failed to read data file \"{}\": {}", name, cause);
        return Fail(reason, std::move(cause), std::move(message));
    };
    if (_root.empty()) return fail(kNoRoot);
    std::error_code ec;
    const fs::file_status status = fs::status(full, ec);
    if (status.type() == fs::file_type::not_found) return fail(kNoSuchFile);
    if (ec) return fail(ec.message());
    if (status.type() == fs::file_type::directory) return fail(kIsFolder);

    std::ifstream in(full, std::ios::binary);
    if (!in) return fail(ErrnoText(errno));
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return fail(ErrnoText(errno));
    out = std::move(text);
    return Succeed(reason);
}

bool DataFolder::WriteText(std::string_view name, std::string_view text, std::string* reason) {
    fs::path full;
    if (!Resolve(name, full, reason)) return false;
    const auto fail = [&](std::string cause) {
        std::string message = fmt::format("Failed to write data file \"{}\": {}", name, cause);
        return Fail(reason, std::move(cause), std::move(message));
    };
    if (_root.empty()) return fail(kNoRoot);
    std::error_code ec;
    if (fs::is_directory(full, ec)) return fail(kIsFolder);
    std::string cause;
    if (!EnsureParent(full, cause)) return fail(cause);

    // The new text goes next to the file first; the rename swaps it in whole.
    const fs::path temporary = full.parent_path() / ("." + full.filename().string() + ".tmp");
    if (!WriteWholeFile(temporary, text, cause)) {
        fs::remove(temporary, ec);
        return fail(cause);
    }
    fs::rename(temporary, full, ec);
    if (ec) {
        cause = ec.message();
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return fail(cause);
    }
    SyncFolder(full.parent_path());
    return Succeed(reason);
}

bool DataFolder::Delete(std::string_view name, std::string* reason) {
    fs::path full;
    if (!Resolve(name, full, reason)) return false;
    const auto fail = [&](std::string cause) {
        std::string message = fmt::format("Failed to delete data file \"{}\": {}", name, cause);
        return Fail(reason, std::move(cause), std::move(message));
    };
    if (_root.empty()) return fail(kNoRoot);
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(full, ec);
    if (status.type() == fs::file_type::not_found) return fail(kNoSuchFile);
    if (ec) return fail(ec.message());
    if (status.type() == fs::file_type::directory) return fail(kIsFolder);
    if (!fs::remove(full, ec) || ec) return fail(ec ? ec.message() : kNoSuchFile);
    return Succeed(reason);
}

bool DataFolder::Move(std::string_view from, std::string_view to, std::string* reason) {
    fs::path source;
    fs::path target;
    if (!Resolve(from, source, reason)) return false;
    if (!Resolve(to, target, reason)) return false;
    const auto fail = [&](std::string cause) {
        std::string message = fmt::format("Failed to move data file \"{}\" to \"{}\": {}", from, to, cause);
        return Fail(reason, std::move(cause), std::move(message));
    };
    if (_root.empty()) return fail(kNoRoot);
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(source, ec);
    if (status.type() == fs::file_type::not_found) return fail(kNoSuchFile);
    if (ec) return fail(ec.message());
    if (status.type() == fs::file_type::directory) return fail(kIsFolder);
    if (fs::is_directory(target, ec)) return fail(fmt::format("\"{}\" is a folder", to));
    std::string cause;
    if (!EnsureParent(target, cause)) return fail(cause);
    fs::rename(source, target, ec);
    if (ec) return fail(ec.message());
    SyncFolder(target.parent_path());
    return Succeed(reason);
}

}  // namespace engine
