#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kitefight {

// Where a player is in a progression (a level): just started it, completed it or failed it.
enum class ProgressionStatus { Start, Complete, Fail };

// "start", "complete" or "fail": the status as analytics records and log lines spell it.
std::string_view ProgressionStatusName(ProgressionStatus status);

// The game-analytics service as the game uses it: progression events only. The level flow reports
// "Level 1" ... "Level 10". Every sink logs each event at info level as
// "Analytics: <status> <progression>" and never fails its caller.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;

protected:
    static void LogProgression(ProgressionStatus status, const std::string& progression);
};

// The default sink: appends one compact JSON object per event, one per line, to a file in the
// persistent data folder, e.g.
//   {"event":"progression","status":"start","progression":"Level 1","time":1718000000}
// `time` is the event's wall-clock time in whole seconds since the Unix epoch.
//
// Lines already in the file are kept. A file that exists but cannot be read is left untouched and
// the event is dropped with a warning, so a passing read fault never wipes the earlier events.
class JsonLinesAnalytics final : public Analytics {
public:
    static constexpr const char* kDefaultFileName = "analytics.jsonl";

    explicit JsonLinesAnalytics(std::string fileName = kDefaultFileName);

    // The clock behind `time`: the system clock unless replaced (tests).
    std::function<int64_t()> unixSeconds;

    const std::string& fileName() const { return _fileName; }

    void ProgressionEvent(ProgressionStatus status, const std::string& progression) override;

    // The line written for one event, without its line break.
    static std::string FormatLine(ProgressionStatus status, const std::string& progression, int64_t time);

private:
    std::string _fileName;
};

// Keeps every event in memory, in order (tests, and runs that must not write files).
class MemoryAnalytics final : public Analytics {
public:
    struct Event {
        ProgressionStatus status;
        std::string progression;
        bool operator==(const Event&) const = default;
    };

    std::vector<Event> events;

    void ProgressionEvent(ProgressionStatus status, const std::string& progression) override;
};

}  // namespace kitefight
