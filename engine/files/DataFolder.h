#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// The persistent data folder and whole-file operations inside it.
//
// Every name is relative to the folder and may have sub-folders ("saves/slot1.json"). A name that
// is empty, absolute, names the folder itself, or climbs out of it with ".." is refused: the
// operation logs the error `Refused data file name "<name>": it must be a relative name inside
// the data folder` and returns false. Other failures (missing file, input/output error) return
// false and log an error that shows the relative name only, never the machine's folder.
//
// The files in the folder are the game's own: no operation follows a symbolic link, neither at the
// file's name nor at a sub-folder on the way to it. A link there is refused ("it is a symbolic
// link"), and writing a file replaces a link at its name instead of writing through it. Only the
// folder itself (the root) may be reached through a link, since the player or the platform chose it.
//
// Callers that report failures in their own words pass `reason`: it then receives the cause
// ("no such file", the system's error text) and the IO failure is not logged. Refused names are
// logged in every case.
//
// POSIX only: the guarantees above rest on openat() with O_NOFOLLOW and on renameat().
class DataFolder {
public:
    static constexpr std::size_t kAnySize = std::numeric_limits<std::size_t>::max();
    // The cause given when nothing is at a name (so callers can treat "missing" as no error).
    static constexpr const char* kNoSuchFile = "no such file";

    // The app sets the platform's per-user folder (or --data-dir); tests set a temporary folder.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& root() { return _root; }

    // The full path for a valid name; an empty path for a refused one (nothing is logged).
    static std::filesystem::path FullPath(std::string_view name);
    // True when the name is acceptable (relative and inside the folder). Logs nothing.
    static bool IsValidName(std::string_view name);

    // True when a regular file of that name exists (a link is not one). A missing file is not an error.
    static bool Exists(std::string_view name);
    // The size of a regular file of that name; false (nothing logged) when there is none.
    static bool SizeOf(std::string_view name, std::uint64_t& size);
    // The whole file as text (bytes as stored). A file larger than `maxBytes` is not read and fails
    // with "it is larger than N bytes". On failure `out` is emptied.
    static bool ReadText(std::string_view name, std::string& out, std::string* reason = nullptr,
                         std::size_t maxBytes = kAnySize);
    // Reads the whole file straight into `parts`, one after the other, when its size is exactly
    // their total; false otherwise (no such regular file, another size, a read error), and logs
    // nothing: for caches, to which any failure is a miss. Parts left unfilled hold no meaning then.
    static bool ReadExactly(std::string_view name, std::span<const std::span<char>> parts);
    // Creates or replaces the file with `text`, creating missing folders. The text goes to a new
    // temporary file of a unique name beside it, is synced to the disk, and is then renamed over the
    // file, so a crash leaves the old file or the new one, never half of one.
    static bool WriteText(std::string_view name, std::string_view text, std::string* reason = nullptr);
    // Adds `text` at the end of the file, creating it (and missing folders) when needed. The bytes go
    // in one append, so appends by several writers never overwrite one another; no sync (for logs,
    // not for records that must survive a crash).
    static bool AppendText(std::string_view name, std::string_view text, std::string* reason = nullptr);
    // True when a regular file of that name ends in the middle of a line (its last byte is not a
    // line break), so the next appended line should begin with one.
    static bool EndsMidLine(std::string_view name);
    static bool Delete(std::string_view name, std::string* reason = nullptr);
    // Renames `from` to `to`, replacing an existing `to`. A missing `from` fails and leaves `to`.
    static bool Move(std::string_view from, std::string_view to, std::string* reason = nullptr);

    // A new file's text, written and synced under a temporary name beside the file, that replaces
    // the file only on Commit. Between Stage and Commit the caller may move the current file away
    // (a backup); a StagedFile dropped without Commit removes its temporary file.
    class StagedFile {
    public:
        StagedFile() = default;
        ~StagedFile();
        StagedFile(const StagedFile&) = delete;
        StagedFile& operator=(const StagedFile&) = delete;

        bool staged() const { return _folder >= 0; }
        // Renames the temporary file over the file and syncs the folder. In the browser the page
        // then writes the files to IndexedDB and says when the database has this one.
        bool Commit(std::string* reason = nullptr);

    private:
        friend class DataFolder;
        void Abandon();

        int _folder = -1;  // the open folder that holds both names
        std::string _temporary;
        std::string _leaf;
        std::string _name;  // as the caller gave it, for messages
    };
    static bool Stage(std::string_view name, std::string_view text, StagedFile& staged,
                      std::string* reason = nullptr);

    // Removes the temporary files that writes left in the folder itself (not in its sub-folders)
    // when their process stopped half-way. Only safe while no other process writes to the folder
    // (the holder of the folder's lock calls it). Returns how many were removed.
    static int RemoveLeftoverTemporaries();
    // True for the names Stage gives its temporary files.
    static bool IsTemporaryName(std::string_view leaf);

    // While writes are off every operation that would change the folder fails with `reason`
    // (a game that found the folder in use by another game runs without saving).
    static void DisableWrites(std::string reason);
    static void EnableWrites();
    static bool writesEnabled() { return _writesOff.empty(); }

private:
    static inline std::filesystem::path _root;
    static inline std::string _writesOff;
};

}  // namespace engine
