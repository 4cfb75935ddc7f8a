/*
 * Turns each service call into one line of text appended to a log file. The public methods only
 * choose the kind and the fields; Append escapes them, joins them with tabs and writes the line.
 * No file stays open between calls, and the outcome of the latest write is kept as the last error.
 */
#include "Platform/Analytics/EventLogAnalytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
std::string EscapeField(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        switch (c)
        {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            // The backslash is escaped too, so that a literal backslash followed by t in a text
            // can be told from an escaped tab.
            case '\\': out += "\\\\"; break;
            default: out += c; break;
        }
    }
    return out;
}
} // namespace

EventLogAnalytics::EventLogAnalytics(std::string logPath) : m_LogPath(std::move(logPath))
{
}

void EventLogAnalytics::Append(std::initializer_list<std::string> fields)
{
    std::string line;
    for (const std::string& field : fields)
    {
        // Works because each caller passes a non-empty kind first. A later empty field still gets
        // its tab: an empty user id gives "user", a tab and nothing more.
        if (!line.empty())
            line += '\t';
        line += EscapeField(field);
    }
    // Added after the escaping, so it is the only raw line break in the line.
    line += '\n';
    // Opened for each line: the log is complete up to the last call even if the process dies.
    std::FILE* file = std::fopen(m_LogPath.c_str(), "ab");
    if (!file)
    {
        m_LastError = "Cannot open the analytics event log " + m_LogPath + ": " + std::strerror(errno);
        return;
    }
    bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // Closing flushes the buffered data and can fail even when fwrite succeeded, so both results
    // count. The file is closed after a short write as well.
    bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        m_LastError = "Cannot write the analytics event log " + m_LogPath;
    else
        m_LastError.clear();
}

void EventLogAnalytics::StartSession(const std::string& apiKey)
{
    Append({"session", apiKey});
}

void EventLogAnalytics::LogEvent(const std::string& eventName, const std::string& parametersJson, bool timed)
{
    Append({"event", eventName, parametersJson, timed ? "timed" : "untimed"});
}

void EventLogAnalytics::EndTimedEvent(const std::string& eventName, const std::string& parametersJson)
{
    Append({"end", eventName, parametersJson});
}

void EventLogAnalytics::SetAge(int age)
{
    Append({"age", std::to_string(age)});
}

void EventLogAnalytics::SetGender(const std::string& gender)
{
    Append({"gender", gender});
}

void EventLogAnalytics::SetUserId(const std::string& userId)
{
    Append({"user", userId});
}

void EventLogAnalytics::SetSessionReportsOnCloseEnabled(bool enabled)
{
    Append({"reports-on-close", enabled ? "1" : "0"});
}

void EventLogAnalytics::SetSessionReportsOnPauseEnabled(bool enabled)
{
    Append({"reports-on-pause", enabled ? "1" : "0"});
}
