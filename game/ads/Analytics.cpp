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
    line["event"] = "progression";
    line["status"] = ProgressionStatusName(status);
    line["progression"] = progression;
    line["time"] = time;
    // Invalid UTF-8 in a name is replaced rather than thrown through the caller.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonLinesAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& progression) {
    LogProgression(status, progression);

    std::string text;
    if (engine::DataFolder::Exists(_fileName)) {
        std::string reason;
        if (!engine::DataFolder::ReadText(_fileName, text, &reason)) {
            engine::Log::Warning("Analytics: could not read {} ({}); the event was not recorded", _fileName,
                                 reason);
            return;
        }
        // A file whose last line lacks its break (edited by hand, say) still gets one event per line.
        if (!text.empty() && text.back() != '\n') text += '\n';
    }
    text += FormatLine(status, progression, unixSeconds ? unixSeconds() : SystemUnixSeconds());
    text += '\n';
    // WriteText logs its own failure; the game carries on either way.
    engine::DataFolder::WriteText(_fileName, text);
}

void MemoryAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& progression) {
    LogProgression(status, progression);
    events.push_back({status, progression});
}

}  // namespace kitefight
