/*
 * Moves the record between memory and disk, with a backup as the second source.
 * LoadSaveDataFromDisk runs LoadFile on the save file and, unless that gave a record, on the
 * backup. Both reads fill the same `saveData`, which a failed parse leaves unchanged, so the
 * backup is applied to the same starting values.
 */
#include "game/persistence/SaveSystem.h"

#include <cassert>

#include "engine/log/Log.h"
#include "game/core/DataControllerSO.h"
#include "game/persistence/FileManager.h"

namespace kitefight {

SaveSystem::Outcome SaveSystem::LoadFile(const std::string& fileName) {
    std::string text;
    FileManager::LoadFailure failure = FileManager::LoadFailure::None;
    if (!FileManager::LoadFromFile(fileName, text, maxSaveFileBytes, &failure)) {
        switch (failure) {
            case FileManager::LoadFailure::Missing:
                return Outcome::Missing;
            case FileManager::LoadFailure::TooLarge:
                break;  // kept aside below, like any text that is no record
            default:
                // Reading failed (logged); the file is left where it is, the fault may pass.
                engine::Log::Warning("{} could not be read", fileName);
                return Outcome::Unusable;
        }
    }
    Save::ReadReport report;
    // A file that was too large skips the parse through the first condition and goes on to be
    // moved aside.
    if (failure == FileManager::LoadFailure::None && saveData.LoadFromJson(text, &report)) {
        for (const std::string& note : report.notes) engine::Log::Warning("{}: {}", fileName, note);
        return report.empty ? Outcome::Empty : Outcome::Loaded;
    }
    const std::string problem = failure == FileManager::LoadFailure::TooLarge
                                    ? "it is larger than " + std::to_string(maxSaveFileBytes) + " bytes"
                                    : report.error;
    // Kept for whoever wants to look at it, and out of the way of the next write.
    const std::string corrupt = CorruptFilename(fileName);
    // A failed move changes only the warning; the outcome is Unusable either way.
    if (FileManager::MoveFile(fileName, corrupt)) {
        engine::Log::Warning("{} is not a save record: {}; it is kept as {}", fileName, problem, corrupt);
    } else {
        engine::Log::Warning("{} is not a save record: {}", fileName, problem);
    }
    return Outcome::Unusable;
}

bool SaveSystem::LoadSaveDataFromDisk() {
    const Outcome current = LoadFile(saveFilename);
    if (current == Outcome::Loaded) return true;
    // Tried even when the save file is merely empty, so a usable backup wins over an empty file.
    const Outcome backup = LoadFile(backupSaveFilename);
    if (backup == Outcome::Loaded) {
        const char* why = current == Outcome::Missing ? "missing"
                          : current == Outcome::Empty ? "empty"
                                                      : "unusable";
        engine::Log::Warning("{} is {}; the backup {} was loaded", saveFilename, why, backupSaveFilename);
        return true;
    }
    // An empty save file without a loaded backup gives true. A missing one gives false even if the
    // backup is empty, and SaveManager then starts a new game.
    return current == Outcome::Empty;
}

bool SaveSystem::SaveDataToDisk() {
    assert(_playerData && "the save system needs the player data asset");
    // Must come before ToJson, or the file would get the volumes, level and flags of the last read
    // or write.
    saveData.SaveData(*_playerData);
    return FileManager::ReplaceFile(saveFilename, backupSaveFilename, saveData.ToJson());
}

}  // namespace kitefight
