/*
 * Records progression events in the log and, beyond that, either as one JSON object per line in a
 * data file or as entries in memory. The file variant formats the line, checks once per instance
 * how the file ends, rotates a file that would grow too large, and appends last. Failed moves and
 * appends become warnings instead of reaching the caller.
 */
#include "game/ads/Analytics.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/files/DataFolder.h"
#include "engine/log/Log.h"

namespace kitefight {

namespace {

int64_t SystemUnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "unknown";
}

void Analytics::LogProgression(ProgressionStatus status, const std::string& progression) {
    engine::Log::Info("Analytics: {} {}", ProgressionStatusName(status), progression);
}

JsonLinesAnalytics::JsonLinesAnalytics(std::string fileName)
    : unixSeconds(SystemUnixSeconds), _fileName(std::move(fileName)) {}

std::string JsonLinesAnalytics::FormatLine(ProgressionStatus status, const std::string& progression,
                                           int64_t time) {
    // Ordered, so every line reads event, status, progression, time.
    nlohmann::ordered_json line;
    // Line breaks inside a name are escaped by the JSON writer, so one event stays on one line.
    line["event"] = "progression";
    line["status"] = ProgressionStatusName(status);
    line["progression"] = progression;
    line["time"] = time;
    // Invalid UTF-8 in a name is replaced rather than thrown through the caller.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonLinesAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& progression) {
    LogProgression(status, progression);

    const std::string line =
        FormatLine(status, progression, unixSeconds ? unixSeconds() : SystemUnixSeconds());
    std::string text;
    // A last line left unfinished would run into the new one, so a newline closes it first. One
    // check is enough, as each text appended here ends its own line.
    if (!_endChecked) {
        _endChecked = true;
        if (engine::DataFolder::EndsMidLine(_fileName)) text += '\n';
    }
    text += line;
    text += '\n';
    std::uint64_t size = 0;
    // Counts the bytes about to be added: with a limit of 1000, a 950-byte file and 60 new bytes
    // rotate first. An empty file is not rotated, so an event longer than the limit is still
    // written.
    if (engine::DataFolder::SizeOf(_fileName, size) && size > 0 && size + text.size() > maxFileBytes) {
        std::string reason;
        // If the move fails, the event is still appended to the old file rather than dropped.
        if (!engine::DataFolder::Move(_fileName, RotatedFileName(), &reason))
            engine::Log::Warning("Analytics: could not rotate {} ({})", _fileName, reason);
    }
    std::string reason;
    if (!engine::DataFolder::AppendText(_fileName, text, &reason))
        engine::Log::Warning("Analytics: could not record the event in {} ({})", _fileName, reason);
}

void MemoryAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& progression) {
    LogProgression(status, progression);
    events.push_back({status, progression});
}

}  // namespace kitefight
