/*
 * Wraps the data folder's text operations so that a failure comes back as false, with its cause
 * logged unless the file was simply missing. No state is kept between calls. ReplaceFile combines
 * the others' work in a fixed order: stage the new text, move the old file aside, then commit.
 */
#include "game/persistence/FileManager.h"

#include <cstdint>

#include "engine/log/Log.h"

namespace kitefight {

namespace {

using engine::DataFolder;

// The name joined to the data folder, for messages; the name itself when it is refused.
std::string FullPathText(const std::string& name) {
    const auto full = DataFolder::FullPath(name);
    return full.empty() ? name : full.string();
}

void LogWriteFailure(const std::string& fileName, const std::string& cause) {
    // A folder the game already said it cannot write (read-only, or another game's) fails every
    // write by design: a warning, not an error of the run.
    if (!DataFolder::writesEnabled()) {
        engine::Log::Warning("Failed to write to {0} with exception {1}", FullPathText(fileName), cause);
        return;
    }
    engine::Log::Error("Failed to write to {0} with exception {1}", FullPathText(fileName), cause);
}

}  // namespace

bool FileManager::WriteToFile(const std::string& fileName, const std::string& fileContents) {
    std::string cause;
    if (DataFolder::WriteText(fileName, fileContents, &cause)) return true;
    LogWriteFailure(fileName, cause);
    return false;
}

bool FileManager::LoadFromFile(const std::string& fileName, std::string& result, std::size_t maxBytes,
                               LoadFailure* failure) {
    result.clear();
    // Reports the reason only to callers that passed a place for it, and returns false so that
    // each failing path can end in one statement.
    const auto failed = [&](LoadFailure why) {
        if (failure) *failure = why;
        return false;
    };
    std::string cause;
    if (!DataFolder::ReadText(fileName, result, &cause, maxBytes)) {
        // The cause text doubles as the signal for a missing file, so this test must come before
        // the error is logged.
        if (cause == DataFolder::kNoSuchFile) return failed(LoadFailure::Missing);
        engine::Log::Error("Failed to read from {0} with exception {1}", FullPathText(fileName), cause);
        std::uint64_t size = 0;
        // The read reports only a text, so the size is asked for separately: 1500 bytes against a
        // limit of 1000 is TooLarge. If the size cannot be had, the result is Unreadable.
        const bool tooLarge = DataFolder::SizeOf(fileName, size) && size > maxBytes;
        return failed(tooLarge ? LoadFailure::TooLarge : LoadFailure::Unreadable);
    }
    if (failure) *failure = LoadFailure::None;
    return true;
}

bool FileManager::MoveFile(const std::string& fileName, const std::string& newFileName) {
    std::string cause;
    if (DataFolder::Move(fileName, newFileName, &cause)) return true;
    if (cause == DataFolder::kNoSuchFile) return false;
    engine::Log::Error("Failed to move file from {0} to {1} with exception {2}", FullPathText(fileName),
                       FullPathText(newFileName), cause);
    return false;
}

bool FileManager::ReplaceFile(const std::string& fileName, const std::string& backupFileName,
                              const std::string& fileContents) {
    DataFolder::StagedFile staged;
    std::string cause;
    if (!DataFolder::Stage(fileName, fileContents, staged, &cause)) {
        LogWriteFailure(fileName, cause);
        return false;
    }
    std::uint64_t size = 0;
    // The size test comes first, so an empty file is never moved over a good backup. When the move
    // fails, the function returns before the commit and the current file keeps its name.
    if (DataFolder::SizeOf(fileName, size) && size > 0 && !MoveFile(fileName, backupFileName)) return false;
    // Last, because the old text must already be under the backup name when the new one takes its
    // place. A failure here does not move the backup back.
    if (!staged.Commit(&cause)) {
        LogWriteFailure(fileName, cause);
        return false;
    }
    return true;
}

}  // namespace kitefight
