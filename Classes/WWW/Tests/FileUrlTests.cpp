// "file" URLs through the platform web request: the application's folders are served from disk,
// everything else is refused with a text naming the URL and no transfer.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "Classes/WWW/Tests/LocalHttpServer.h"
#include "Classes/WWW/Tests/WWWTestSupport.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/Tests/BoundedMemory.h"

namespace
{
// The temporary stream is closed at the end of the statement, so the bytes are on file before the
// next step. An empty text still creates the file.
void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Builds a throwaway folder tree with a Data part, which the application's folders are pointed at,
// and an Outside part that must stay unreachable. Each test gets its own tree and its own main
// loop.
class FileUrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetMemoryManager();
        RecordingWWWDelegate::Install();
        char pattern[] = "/tmp/corva-file-urls-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        // Parents come before children, since mkdir makes one level at a time.
        for (const char* folder : {"/Data", "/Data/Caches", "/Data/Documents", "/Data/Roms", "/Data/Roms/Ostrak",
                                   "/Data/Roms/Ostrak/Sounds", "/Outside"})
            ASSERT_EQ(mkdir((m_Root + folder).c_str(), 0700), 0) << folder;
        // The folder lookups are steered through the environment, so the tests never touch real
        // user folders. TearDown removes both variables again.
        setenv("CORVA_CACHES_DIR", (m_Root + "/Data/Caches").c_str(), 1);
        setenv("CORVA_DOCUMENTS_DIR", (m_Root + "/Data/Documents").c_str(), 1);
        // The length is given because the bytes contain a NUL: without it the string would stop
        // after 8 of the 10 bytes.
        Write(m_Root + "/Data/Caches/picture.png", std::string("\x89PNG\r\n\x1a\n\0\x01", 10));
        Write(m_Root + "/Data/Roms/Ostrak/Sounds/8 spoken.wav", "RIFF-ish");
        Write(m_Root + "/Data/Documents/empty.txt", "");
        Write(m_Root + "/Outside/secret.txt", "secret");
        // Two ways out of an allowed folder through a link that lies inside it: one to a file, one
        // to a whole folder.
        ASSERT_EQ(symlink((m_Root + "/Outside/secret.txt").c_str(), (m_Root + "/Data/Caches/link.txt").c_str()), 0);
        ASSERT_EQ(symlink((m_Root + "/Outside").c_str(), (m_Root + "/Data/Caches/away").c_str()), 0);
    }
    void TearDown() override
    {
        unsetenv("CORVA_CACHES_DIR");
        unsetenv("CORVA_DOCUMENTS_DIR");
        // Settings and request factory are shared by the whole process, so both go back to their
        // defaults for the next test.
        GetWWWConnectionSettings() = WWWConnectionSettings();
        SetWWWRequestFactory(nullptr);
        DeleteFileOrDirectory(m_Root);
    }

    // Starts a request without a body: null data with length -1. The caller must Release the
    // result.
    iPhoneWWW* Get(const std::string& url)
    {
        return static_cast<iPhoneWWW*>(CreateWWWRequest(url.c_str(), nullptr, -1, {}, false, false, 0, 0));
    }
    // The names alone, in the order recorded, so that a whole sequence can be compared at once.
    std::vector<std::string> EventNames() const
    {
        std::vector<std::string> names;
        for (const WWWEventRecord& record : RecordedWWWEvents())
            names.push_back(record.event);
        return names;
    }

    std::string m_Root;
    MainLoopWithHttp m_Main;
};
} // namespace

TEST_F(FileUrlTest, TheRomFolderIsBesideDocuments)
{
    EXPECT_EQ(GetRomsFolder(), m_Root + "/Data/Roms");
    // Trailing slashes must not count as a further path level, or the ROM folder would be looked
    // for inside Documents instead of beside it.
    setenv("CORVA_DOCUMENTS_DIR", (m_Root + "/Data/Documents//").c_str(), 1);
    EXPECT_EQ(GetRomsFolder(), m_Root + "/Data/Roms");
}

TEST_F(FileUrlTest, FilesOfTheApplicationsFoldersAreServedFromDisk)
{
    struct Case
    {
        std::string url;
        std::string bytes;
    };
    const Case cases[] = {
        {"file://" + m_Root + "/Data/Caches/picture.png", std::string("\x89PNG\r\n\x1a\n\0\x01", 10)},
        {"file://localhost" + m_Root + "/Data/Caches/picture.png", std::string("\x89PNG\r\n\x1a\n\0\x01", 10)},
        // The ROM folder, spaces escaped as a URL has them.
        {"file://" + m_Root + "/Data/Roms/Ostrak/Sounds/8%20spoken.wav", "RIFF-ish"},
        // ".." that stays inside is resolved, not refused.
        {"file://" + m_Root + "/Data/Caches/%2E%2E/Roms/Ostrak/Sounds/8%20spoken.wav", "RIFF-ish"},
        {"file://" + m_Root + "/Data/Documents/empty.txt", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        // The record is shared by all requests, so it is emptied before each case; otherwise the
        // events of the previous URL would be compared too.
        RecordedWWWEvents().clear();
        iPhoneWWW* www = Get(c.url);
        EXPECT_STREQ(www->GetUrl(), c.url.c_str());
        ASSERT_TRUE(m_Main.TurnUntil([www] { return www->IsDone(); }));
        EXPECT_EQ(www->GetError(), nullptr) << www->GetError();
        // A null data pointer counts as an empty body. The size is passed along so that the NUL
        // inside the picture does not cut the text short.
        const std::string got = www->GetData() ? std::string((const char*)www->GetData(), www->GetSize()) : "";
        EXPECT_EQ(got, c.bytes);
        // A file answer has this one header line, made from the file's size: "Content-Length: 8"
        // for the 8 bytes of "RIFF-ish", and 0 for the empty file.
        EXPECT_EQ(www->GetResponseHeaders(), "Content-Length: " + std::to_string(c.bytes.size()) + "\n");
        EXPECT_FLOAT_EQ(www->GetProgress(), 1.0f);
        // An empty file delivers no bytes, so its request goes from response straight to finish.
        const std::vector<std::string> expected =
            c.bytes.empty() ? std::vector<std::string>{"response", "finish"}
                            : std::vector<std::string>{"response", "first data", "finish"};
        EXPECT_EQ(EventNames(), expected);
        for (const WWWEventRecord& record : RecordedWWWEvents())
            EXPECT_TRUE(record.insidePump) << record.event;
        www->Release();
    }
}

TEST_F(FileUrlTest, AnythingElseIsRefusedWithATextAndNoTransfer)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.IsRunning());
    // The ftp and gopher cases aim at this server's port. The log is read from this mark at the
    // end and must hold no request.
    server.MarkLog();
    const std::string port = std::to_string(server.GetPort());
    struct Case
    {
        std::string url;
        std::string text;
    };
    // Each URL is paired with a piece of the expected error. The refusals name the resolved path,
    // not the one asked for: from Data/Caches two steps up lead to the root, so the text says
    // Outside/secret.txt, and both links are reported by their target.
    const Case cases[] = {
        {"file:///etc/passwd", "refused: '/etc/passwd' is outside the application's folders"},
        {"file://" + m_Root + "/Data/Caches/%2E%2E/%2E%2E/Outside/secret.txt",
         "refused: '" + m_Root + "/Outside/secret.txt' is outside the application's folders"},
        // libcurl takes plain dot segments out of the path before it is looked at.
        {"file://" + m_Root + "/Data/Caches/../../Outside/secret.txt",
         "refused: '" + m_Root + "/Outside/secret.txt' is outside the application's folders"},
        {"file://" + m_Root + "/Data/Caches/link.txt",
         "refused: '" + m_Root + "/Outside/secret.txt' is outside the application's folders"},
        {"file://" + m_Root + "/Data/Caches/away/secret.txt",
         "refused: '" + m_Root + "/Outside/secret.txt' is outside the application's folders"},
        // Outside the folders a missing file is not told from a present one.
        {"file://" + m_Root + "/Outside/missing.txt",
         "refused: '" + m_Root + "/Outside/missing.txt' is outside the application's folders"},
        {"file://" + m_Root + "/Data/Caches/missing.png", "'" + m_Root + "/Data/Caches/missing.png' does not exist"},
        {"file://" + m_Root + "/Data/Caches", "is not a regular file"},
        // The web request's URL parser already drops a file URL of another host.
        {"file://elsewhere.test" + m_Root + "/Data/Caches/picture.png", "URL using bad/illegal format"},
        {"file://" + m_Root + "/Data/Caches/picture%00.png", "refused: it names no absolute path"},
        {"ftp://127.0.0.1:" + port + "/files/x", "refused: the scheme 'ftp' is not loaded"},
        {"gopher://127.0.0.1:" + port + "/hello", "refused: the scheme 'gopher' is not loaded"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        RecordedWWWEvents().clear();
        iPhoneWWW* www = Get(c.url);
        ASSERT_TRUE(m_Main.TurnUntil([www] { return www->IsDone(); }));
        ASSERT_NE(www->GetError(), nullptr);
        const std::string error = www->GetError();
        EXPECT_NE(error.find(c.text), std::string::npos) << error;
        // A URL that the parser rejects leaves the request with an empty one, so there is nothing
        // to look for in the error.
        if (*www->GetUrl())
        {
            EXPECT_NE(error.find(c.url), std::string::npos) << error;
        }
        EXPECT_EQ(www->GetSize(), 0u);
        // One failure and nothing before it: a refused URL must not announce a response first.
        EXPECT_EQ(EventNames(), std::vector<std::string>{"fail"});
        www->Release();
    }
    // A file is only read.
    const std::string post = "file://" + m_Root + "/Data/Caches/picture.png";
    // The same picture that a plain read is served, now with a one-byte body, which makes the
    // request a POST.
    iPhoneWWW* www = static_cast<iPhoneWWW*>(CreateWWWRequest(post.c_str(), "x", 1, {}, false, false, 0, 0));
    ASSERT_TRUE(m_Main.TurnUntil([www] { return www->IsDone(); }));
    ASSERT_NE(www->GetError(), nullptr);
    EXPECT_NE(std::string(www->GetError()).find("a file is only read (GET), never sent POST"), std::string::npos)
        << www->GetError();
    www->Release();
    EXPECT_TRUE(server.ReadRequests().empty());
}

// A file past the request's limit is refused from its size before it is read (a sparse gigabyte,
// nothing on disk), under a memory cap far below it.
TEST_F(FileUrlTest, AFileLargerThanTheRequestsLimitIsRefusedBeforeItIsRead)
{
    const std::string path = m_Root + "/Data/Caches/huge.png";
    Write(path, "");
    // Grows the empty file to 1 << 30 = 1073741824 bytes without writing any of them.
    ASSERT_EQ(truncate(path.c_str(), (off_t)(1 << 30)), 0);
    const std::string url = "file://" + path;
    // The cap is 32 MiB and the request's limit 16 MiB, so reading the gigabyte would break the
    // cap. The function answers a text describing what went wrong, empty for success.
    const std::string fault = BoundedMemory::Run(32u << 20, [&]() -> std::string {
        iPhoneWWW* www = Get(url);
        // Set after the request is created but before the loop first turns here, so the limit is
        // in place when the file's size is checked.
        www->SetMaximumSize(16u << 20);
        if (!m_Main.TurnUntil([www] { return www->IsDone(); }))
            return "the request never ended";
        // Copied into a string because the pointer comes from the request, which is released
        // before the comparison.
        const std::string error = www->GetError() ? www->GetError() : "";
        const size_t kept = www->GetSize();
        www->Release();
        const std::string expected = "file URL '" + url + "': '" + path +
                                     "': it holds 1073741824 bytes, larger than its limit of 16777216 bytes";
        if (error != expected)
            return "ended with \"" + error + "\"";
        return kept == 0 ? std::string() : "kept " + std::to_string(kept) + " bytes";
    });
    EXPECT_EQ(fault, "");
}
