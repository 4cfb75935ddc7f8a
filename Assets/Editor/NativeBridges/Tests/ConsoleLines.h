#pragma once
// The console lines the engine writes while one of these lives (plain output and log messages),
// for tests that check what the bridges log.

#include <string>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"

class ConsoleLines
{
public:
    ConsoleLines()
    {
        Lines().clear();
        SetConsoleLineObserver(&Observe);
    }
    ~ConsoleLines() { SetConsoleLineObserver(nullptr); }
    ConsoleLines(const ConsoleLines&) = delete;
    ConsoleLines& operator=(const ConsoleLines&) = delete;

    const std::vector<std::string>& Get() const { return Lines(); }
    bool Contains(const std::string& text) const
    {
        for (const std::string& line : Lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    int Count(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : Lines())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    void Clear() { Lines().clear(); }

private:
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Observe(int, int, const char* text) { Lines().push_back(text ? text : ""); }
};
