#pragma once
// Captures the engine log for a test, from any thread.

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"

namespace ThreadTesting
{
class LogCapture
{
public:
    LogCapture()
    {
        Lines().clear();
        SetConsoleOutputHook(Hook);
    }
    ~LogCapture() { SetConsoleOutputHook(nullptr); }

    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> hold(LinesMutex());
        std::vector<std::string> lines;
        lines.swap(Lines());
        return lines;
    }

    // Lines holding the text.
    int Count(const std::string& text)
    {
        std::lock_guard<std::mutex> hold(LinesMutex());
        int count = 0;
        for (const std::string& line : Lines())
            if (line.find(text) != std::string::npos)
                ++count;
        return count;
    }

private:
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static std::mutex& LinesMutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static int Hook(int, const char* format, va_list args)
    {
        char buffer[4096];
        vsnprintf(buffer, sizeof(buffer), format, args);
        std::lock_guard<std::mutex> hold(LinesMutex());
        Lines().push_back(buffer);
        return 0;
    }
};
} // namespace ThreadTesting
