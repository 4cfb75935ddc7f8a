/*
 * Base fixture that also makes its folder the application folder, so relative names resolve into
 * it. Log() and Logged() work between SetUp and TearDown, while the capture exists.
 */
#pragma once
// A fresh folder per test, removed afterwards; the log is captured so tests can check it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"

namespace FileTesting
{
class TempFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/corva-files-XXXXXX";
        // mkdtemp writes the final name over the X's, so the pattern must be a writable array.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        m_Log.emplace();
        SetApplicationFolder(m_Folder);
    }
    void TearDown() override
    {
        m_Log.reset();
        SetApplicationFolder(std::string());
        DeleteFileOrDirectory(m_Folder);
    }

    std::string Path(const std::string& name) const { return m_Folder + "/" + name; }
    void WriteText(const std::string& name, const std::string& text) const
    {
        // A failed ASSERT leaves just this helper; the calling test runs on.
        ASSERT_TRUE(WriteBytesToFile(text.data(), text.size(), Path(name)));
    }
    bool Logged(const std::string& fragment) const { return m_Log->Contains(fragment); }
    CoreTesting::LogCapture& Log() { return *m_Log; }

    std::string m_Folder;
    std::optional<CoreTesting::LogCapture> m_Log;
};
} // namespace FileTesting
