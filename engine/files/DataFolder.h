#pragma once

#include <filesystem>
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
// Callers that report failures in their own words pass `reason`: it then receives the cause
// ("no such file", the system's error text) and the IO failure is not logged. Refused names are
// logged in every case.
class DataFolder {
public:
    // The app sets the platform's per-user folder (or --data-dir); tests set a temporary folder.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& root() { return _root; }

    // The full path for a valid name; an empty path for a refused one (nothing is logged).
    static std::filesystem::path FullPath(std::string_view name);
    // True when the name is acceptable (relative and inside the folder). Logs nothing.
    static bool IsValidName(std::string_view name);

    // True when a regular file of that name exists. A missing file is not an error.
    static bool Exists(std::string_view name);
    // The whole file as text (bytes as stored). On failure `out` is emptied.
    static bool ReadText(std::string_view name, std::string& out, std::string* reason = nullptr);
    // Creates or replaces the file with `text`, creating missing folders. The text goes to a
    // temporary sibling that is then renamed over the file, so a crash leaves the old file or the
    // new one, never half of one.
    static bool WriteText(std::string_view name, std::string_view text, std::string* reason = nullptr);
    static bool Delete(std::string_view name, std::string* reason = nullptr);
    // Renames `from` to `to`, replacing an existing `to`. A missing `from` fails and leaves `to`.
    static bool Move(std::string_view from, std::string_view to, std::string* reason = nullptr);

private:
    static inline std::filesystem::path _root;
};

}  // namespace engine
