#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

// Receives every log line. Sinks are registered with the log and must outlive their registration.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// Writes "[info] text" lines to standard output (warnings and errors too, so a run reads in order).
class TerminalSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view text) override;
};

// Keeps every line in memory; tests assert on exact texts.
class CaptureSink final : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    CaptureSink();
    ~CaptureSink() override;
    CaptureSink(const CaptureSink&) = delete;
    CaptureSink& operator=(const CaptureSink&) = delete;

    void Write(LogLevel level, std::string_view text) override;
    const std::vector<Line>& lines() const { return _lines; }
    bool Contains(std::string_view fragment) const;
    int Count(LogLevel level, std::string_view exactText) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
};

namespace Log {

void AddSink(LogSink* sink);
void RemoveSink(LogSink* sink);
void Write(LogLevel level, std::string_view text);

inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }

template <typename... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace Log
}  // namespace engine
