/*
 * Passes each log line to the registered sinks in the order they were added. The shared list holds
 * plain pointers and owns none of them. A CaptureSink adds and removes itself with its own
 * lifetime, while a TerminalSink has to be added by its owner.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
// Built on first use, so a sink with static storage can register before main and the list still
// outlives it.
std::vector<LogSink*>& Sinks() {
    static std::vector<LogSink*> sinks;
    return sinks;
}
}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void TerminalSink::Write(LogLevel level, std::string_view text) {
    const std::string_view name = LogLevelName(level);
    // A string_view need not end in a null, so the precision bounds each print; it must be an int.
    std::fprintf(stdout, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
}

CaptureSink::CaptureSink() { Log::AddSink(this); }
CaptureSink::~CaptureSink() { Log::RemoveSink(this); }

void CaptureSink::Write(LogLevel level, std::string_view text) {
    _lines.push_back({level, std::string(text)});
}

bool CaptureSink::Contains(std::string_view fragment) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const Line& line) { return line.text.find(fragment) != std::string::npos; });
}

int CaptureSink::Count(LogLevel level, std::string_view exactText) const {
    return static_cast<int>(std::count_if(_lines.begin(), _lines.end(), [&](const Line& line) {
        return line.level == level && line.text == exactText;
    }));
}

namespace Log {

void AddSink(LogSink* sink) { Sinks().push_back(sink); }

void RemoveSink(LogSink* sink) {
    auto& sinks = Sinks();
    // Drops every entry for this sink, even if it was added twice; an unknown sink changes
    // nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Write(LogLevel level, std::string_view text) {
    // Copy so that a sink may unregister itself while writing.
    const std::vector<LogSink*> sinks = Sinks();
    // A sink added during this loop first sees the next line.
    for (LogSink* sink : sinks) sink->Write(level, text);
}

}  // namespace Log
}  // namespace engine
