// The save record reader on any text: it never crashes, a refused text changes nothing, a record it
// takes holds values in range, and that record written out reads back as the same record, with
// nothing to note.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/persistence/Save.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// A record with its lists, as the save system holds it once the player data is loaded.
kitefight::Save NewRecord() {
    kitefight::Save record;
    record._unlockedKiteIds = std::make_shared<kitefight::Save::IdList>();
    record._unlockedReelIds = std::make_shared<kitefight::Save::IdList>();
    record._unlockedEnvironmentIds = std::make_shared<kitefight::Save::IdList>();
    return record;
}

bool InRange(float volume) { return std::isfinite(volume) && volume >= 0.f && volume <= 1.f; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string untouched = NewRecord().ToJson();

    kitefight::Save record = NewRecord();
    kitefight::Save::ReadReport report;
    if (!record.LoadFromJson(text, &report)) {
        KF_FUZZ_CHECK(!report.error.empty(), "a refused text says why");
        KF_FUZZ_CHECK(record.ToJson() == untouched, "a refused text leaves the record as it was");
        return 0;
    }
    KF_FUZZ_CHECK(report.error.empty(), "a text that was read has no error");
    KF_FUZZ_CHECK(record._unlockedLevels >= 0 && record._unlockedLevels <= kitefight::Save::kHighestLevel,
                  "levels are brought into range");
    KF_FUZZ_CHECK(InRange(record._musicVolume) && InRange(record._sfxVolume),
                  "volumes are brought into range");

    const std::string written = record.ToJson();
    kitefight::Save again = NewRecord();
    kitefight::Save::ReadReport secondReport;
    KF_FUZZ_CHECK(again.LoadFromJson(written, &secondReport), "a written record reads back");
    KF_FUZZ_CHECK(secondReport.notes.empty(), "a written record reads back without notes");
    KF_FUZZ_CHECK(again.ToJson() == written, "a written record reads back as the same record");
    return 0;
}
