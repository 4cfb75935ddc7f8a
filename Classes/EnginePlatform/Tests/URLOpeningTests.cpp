// Script addresses reach the desktop's opener program as its one argument, without a shell; the
// texts it must not see are refused with a logged error.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Classes/EnginePlatform/URLOpening.h"
#include "Platform/UrlOpener/ProgramUrlOpener.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"

namespace
{
// Each test gets its own folder and record path, so a record left by another test cannot pass for
// this one's.
class URLOpeningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/corva-url-record-XXXXXX";
        // mkdtemp creates the folder and overwrites the X's in place, so the pattern has to be a
        // writable array and not a string literal.
        m_Folder = mkdtemp(pattern);
        m_Record = m_Folder + "/arguments";
        setenv("CORVA_URL_RECORD", m_Record.c_str(), 1);
        SetUrlOpener(&m_Opener);
    }
    void TearDown() override
    {
        // The fixture owns m_Opener, so the global pointer to it is cleared before the member is
        // destroyed.
        SetUrlOpener(nullptr);
        // rmdir removes only an empty folder, so the record goes first; after a test that recorded
        // nothing this unlink simply fails.
        unlink(m_Record.c_str());
        rmdir(m_Folder.c_str());
        unsetenv("CORVA_URL_RECORD");
    }
    // The recorder's arguments, after its count; empty when it has not run within the bound.
    std::vector<std::string> RecordedArguments()
    {
        const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The opener runs as a separate process, so the record may appear well after OpenURL has
        // returned.
        while (access(m_Record.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ifstream in(m_Record, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> fields;
        size_t start = 0;
        // Every field ends in a NUL byte, which no argument can contain, so spaces, quotes and
        // newlines inside an argument come through exact.
        for (size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\0')
            {
                fields.push_back(bytes.substr(start, i - start));
                start = i + 1;
            }
        if (fields.empty() || fields[0] != std::to_string(fields.size() - 1))
            return {};
        return std::vector<std::string>(fields.begin() + 1, fields.end());
    }

    std::string m_Folder;
    std::string m_Record;
    ProgramUrlOpener m_Opener{CORVA_URL_RECORDER};
};
} // namespace

TEST_F(URLOpeningTest, TheUrlIsTheOpenersOneArgumentWithoutAShell)
{
    // A shell would split this at the space and run the touch command; the file checked for below
    // would then exist.
    const std::string url = "https://example.com/a b?x=1&y=$(touch /tmp/corva-no-shell);z='q' \"w\" `v`#f";
    ASSERT_TRUE(OpenURL(url));
    EXPECT_EQ(RecordedArguments(), std::vector<std::string>{url});
    EXPECT_NE(access("/tmp/corva-no-shell", F_OK), 0);
    const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The opener may still be exiting after its record is written, so reaping is repeated until
    // nothing is left or the bound passes.
    while (m_Opener.ReapFinished() != 0 && std::chrono::steady_clock::now() < stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(m_Opener.ReapFinished(), 0u) << "the ended opener was reaped";
}

TEST_F(URLOpeningTest, TextsTheDesktopMustNotSeeAreRefusedAndLogged)
{
    const char* refused[] = {
        "-n http://example.com",   // an option to the opener
        "file:///etc/passwd",      // runs a local file's handler
        "FILE:///etc/passwd",
        "example.com/page",        // no scheme
        "javascript:alert(1)",
        "ftp://example.com/",
        "http://example.com/\nsecond",
        "http://example.com/\x1b[2J",
        "http://",
        "",
    };
    for (const char* text : refused)
    {
        // A fresh capture for each text keeps an earlier refusal's message from satisfying this
        // one.
        CoreTesting::LogCapture log;
        EXPECT_FALSE(OpenURL(text)) << text;
        EXPECT_TRUE(log.Contains("Refusing to open URL")) << text;
    }
    // A wrongly started opener would need a moment to write its record, so its absence is checked
    // only after a pause.
    usleep(100000);
    EXPECT_NE(access(m_Record.c_str(), F_OK), 0) << "the opener never ran";
}

TEST_F(URLOpeningTest, HttpSchemesInAnyCaseAreOpened)
{
    // Only the check is called here, so no program starts.
    for (const char* text : {"HTTP://example.com/", "Https://example.com/x"})
        EXPECT_EQ(CheckURLForOpening(text), "") << text;
}

TEST_F(URLOpeningTest, AnOpenerThatCannotStartIsNotReported)
{
    ProgramUrlOpener missing("/nonexistent/corva-opener");
    SetUrlOpener(&missing);
    CoreTesting::LogCapture log;
    EXPECT_FALSE(OpenURL("https://example.com/"));
    EXPECT_FALSE(log.Contains("example.com"));
}
