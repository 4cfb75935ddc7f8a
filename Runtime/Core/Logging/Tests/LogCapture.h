#pragma once
// Captures what the engine log writes while a test runs, from any thread, instead of printing it.

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"

namespace CoreTesting
{
class LogCapture
{
public:
    LogCapture()
    {
        Clear();
        SetConsoleOutputHook(Hook);
    }
    ~LogCapture() { SetConsoleOutputHook(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines written so far, in order.
    std::vector<std::string> Lines() const
    {
        std::lock_guard<std::mutex> hold(LinesMutex());
        return Storage();
    }
    // The lines written so far; the capture starts empty again.
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> hold(LinesMutex());
        std::vector<std::string> lines;
        lines.swap(Storage());
        KindStorage().clear();
        return lines;
    }
    // The console kind of each line, in the same order.
    std::vector<int> Kinds() const
    {
        std::lock_guard<std::mutex> hold(LinesMutex());
        return KindStorage();
    }
    void Clear()
    {
        std::lock_guard<std::mutex> hold(LinesMutex());
        Storage().clear();
        KindStorage().clear();
    }
    // Lines holding the text.
    int Count(const std::string& text) const
    {
        std::lock_guard<std::mutex> hold(LinesMutex());
        int count = 0;
        for (const std::string& line : Storage())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    bool Contains(const std::string& text) const { return Count(text) > 0; }
    // A line that is exactly the text, or the text and a line feed.
    bool HasLine(const std::string& text) const
    {
        std::lock_guard<std::mutex> hold(LinesMutex());
        for (const std::string& line : Storage())
        {
            if (line == text || line == text + "\n")
                return true;
        }
        return false;
    }

private:
    static std::vector<std::string>& Storage()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static std::vector<int>& KindStorage()
    {
        static std::vector<int> kinds;
        return kinds;
    }
    static std::mutex& LinesMutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static int Hook(int kind, const char* format, va_list args)
    {
        char buffer[32768];
        vsnprintf(buffer, sizeof(buffer), format, args);
        std::lock_guard<std::mutex> hold(LinesMutex());
        Storage().push_back(buffer);
        KindStorage().push_back(kind);
        return 0;
    }
};
} // namespace CoreTesting
