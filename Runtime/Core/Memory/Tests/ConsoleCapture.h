/*
 * While a ConsoleCapture object lives, its hook formats console messages into one static list that
 * tests can read or search.
 */
#pragma once
// Captures what the engine writes to the console during a test.

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"

class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        Lines().clear();
        SetConsoleOutputHook(Hook);
    }
    // The captured lines outlive the object; the next constructor clears them.
    ~ConsoleCapture() { SetConsoleOutputHook(nullptr); }

    struct Line
    {
        int kind;
        std::string text;
    };
    static std::vector<Line>& Lines()
    {
        static std::vector<Line> lines;
        return lines;
    }
    int CountContaining(const std::string& part) const
    {
        int count = 0;
        for (const Line& line : Lines())
            if (line.text.find(part) != std::string::npos)
                ++count;
        return count;
    }

private:
    static int Hook(int kind, const char* format, va_list args)
    {
        // Longer messages are cut: vsnprintf keeps at most 32767 characters and the terminator.
        char buffer[32768];
        vsnprintf(buffer, sizeof(buffer), format, args);
        Lines().push_back({kind, buffer});
        return 0;
    }
};
