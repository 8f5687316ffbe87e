#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Asset.h"
#include "game/persistence/Save.h"

namespace kitefight {

class DataControllerSO;

// The save files and the one record the game reads and writes. Lives for the whole run.
//
// Files in the data folder: `saveFilename` (the current record) and `backupSaveFilename` (the
// record as it was before the latest write). A save file that cannot be used is moved aside to
// CorruptFilename(name) before anything could overwrite it.
class SaveSystem : public engine::Asset {
public:
    // The player data copied into the record before each write (set with the asset).
    DataControllerSO* _playerData = nullptr;
    std::string saveFilename = "save.fash";
    std::string backupSaveFilename = "save.fash.bak";
    // A larger save file is not read (a record is a few hundred bytes).
    std::size_t maxSaveFileBytes = 1024 * 1024;
    // The record read and written; its starting contents are this asset's stored settings.
    Save saveData;

    // Where an unusable file is kept: "save.fash" -> "save.fash.corrupt".
    static std::string CorruptFilename(const std::string& fileName) { return fileName + ".corrupt"; }

    // Reads the newest usable record into `saveData` by the record's merge rule. The save file is
    // read first; when it is missing, empty or unusable the backup is read instead, with a warning.
    // True when a record was read, or when the save file is empty and there is no usable backup
    // (nothing to read, nothing changed). False when there is no record at all: a new game.
    // Problems in a file are warnings that name the file; the record keeps the values it had
    // for anything the file could not give.
    bool LoadSaveDataFromDisk();

    // Copies the player data into the record and writes it, keeping the previous save file as the
    // backup (FileManager::ReplaceFile). Every call writes, also when the save file has gone
    // missing. False, with an error logged, when the record could not be written.
    bool SaveDataToDisk();

private:
    enum class Outcome { Loaded, Empty, Missing, Unusable };
    Outcome LoadFile(const std::string& fileName);
};

}  // namespace kitefight
