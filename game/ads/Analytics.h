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
// Each event is one append of its line: the lines already there are never read or rewritten, so an
// event costs the same however long the file is. When the line would take the file past
// `maxFileBytes` the file is first renamed to RotatedFileName() (replacing the older one) and a new
// file is begun. A failed append is a warning; the game goes on.
class JsonLinesAnalytics final : public Analytics {
public:
    static constexpr const char* kDefaultFileName = "analytics.jsonl";

    static constexpr std::uint64_t kDefaultMaxFileBytes = 1024 * 1024;

    explicit JsonLinesAnalytics(std::string fileName = kDefaultFileName);

    // The file's size limit; past it the file is rotated.
    std::uint64_t maxFileBytes = kDefaultMaxFileBytes;

    // The clock behind `time`: the system clock unless replaced (tests).
    std::function<int64_t()> unixSeconds;

    const std::string& fileName() const { return _fileName; }
    // The previous file: "analytics.jsonl" -> "analytics.jsonl.1".
    std::string RotatedFileName() const { return _fileName + ".1"; }

    void ProgressionEvent(ProgressionStatus status, const std::string& progression) override;

    // The line written for one event, without its line break.
    static std::string FormatLine(ProgressionStatus status, const std::string& progression, int64_t time);

private:
    std::string _fileName;
    // Whether the file's end has been looked at: a last line left without its break (edited by
    // hand, say) is ended before this sink's first line, so every event stays on a line of its own.
    bool _endChecked = false;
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
