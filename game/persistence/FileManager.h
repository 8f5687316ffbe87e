#pragma once

#include <cstddef>
#include <string>

#include "engine/files/DataFolder.h"

namespace kitefight {

// File operations inside the persistent data folder, for the save files. Names are relative to the
// folder; every failure is logged as an error that shows the full path and becomes a false result.
// Nothing follows a symbolic link (see engine::DataFolder).
class FileManager {
public:
    // Why a LoadFromFile failed.
    enum class LoadFailure { None, Missing, TooLarge, Unreadable };

    // Creates or replaces the file with the text (UTF-8, no byte-order mark), whole or not at all.
    // On failure: "Failed to write to {path} with exception {cause}".
    static bool WriteToFile(const std::string& fileName, const std::string& fileContents);

    // The whole text of the file. A missing file fails with no message (and is not created: a made-up
    // empty save would later be rotated over a good backup). A file larger than `maxBytes` is not
    // read. Other failures: "Failed to read from {path} with exception {cause}". On failure `result`
    // is empty.
    static bool LoadFromFile(const std::string& fileName, std::string& result,
                             std::size_t maxBytes = engine::DataFolder::kAnySize,
                             LoadFailure* failure = nullptr);

    // Renames the file, replacing an existing `newFileName`. A missing `fileName` fails with no
    // message and leaves `newFileName` as it is. Other failures:
    // "Failed to move file from {path} to {path} with exception {cause}".
    static bool MoveFile(const std::string& fileName, const std::string& newFileName);

    // Replaces the file with the text and keeps its previous version as `backupFileName`, so that at
    // every moment one complete record is on disk. The text is written and synced under a temporary
    // name first (failure: the write error above, and nothing has changed); then the current file, if
    // it holds anything, becomes the backup (failure: the move error above, nothing has changed);
    // then the new text takes the file's name (failure: the write error; the backup holds the
    // previous version). A missing or empty current file leaves the backup as it is.
    static bool ReplaceFile(const std::string& fileName, const std::string& backupFileName,
                            const std::string& fileContents);
};

}  // namespace kitefight
