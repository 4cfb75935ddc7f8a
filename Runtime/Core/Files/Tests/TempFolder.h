#pragma once
// A fresh folder per test, removed afterwards; the log is captured so tests can check it.

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/EngineLog.h"

namespace FileTesting
{
inline std::vector<std::string>& LoggedLines()
{
    static std::vector<std::string> lines;
    return lines;
}

inline int CaptureConsole(int, const char* format, va_list args)
{
    char buffer[4096];
    vsnprintf(buffer, sizeof(buffer), format, args);
    LoggedLines().push_back(buffer);
    return 0;
}

class TempFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/corva-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        LoggedLines().clear();
        SetConsoleOutputHook(CaptureConsole);
        SetApplicationFolder(m_Folder);
    }
    void TearDown() override
    {
        SetConsoleOutputHook(nullptr);
        SetApplicationFolder(std::string());
        DeleteFileOrDirectory(m_Folder);
    }

    std::string Path(const std::string& name) const { return m_Folder + "/" + name; }
    void WriteText(const std::string& name, const std::string& text) const
    {
        ASSERT_TRUE(WriteBytesToFile(text.data(), text.size(), Path(name)));
    }
    bool Logged(const std::string& fragment) const
    {
        for (const std::string& line : LoggedLines())
        {
            if (line.find(fragment) != std::string::npos)
                return true;
        }
        return false;
    }

    std::string m_Folder;
};
} // namespace FileTesting
