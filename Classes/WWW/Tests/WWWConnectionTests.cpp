#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>

#include "Classes/WWW/Tests/LocalHttpServer.h"
#include "Classes/WWW/Tests/WWWTestSupport.h"
#include "Classes/WWW/WWWConnection.h"
#include "Platform/Http/HttpConnectionDelegate.h"
#include "Platform/System/TimeSinceStartup.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/Tests/BoundedMemory.h"
#include "Runtime/Player/TestSupport/TempLibraryFolder.h"
#include "Runtime/Player/TestSupport/WebFileWriter.h"
#include "Runtime/Player/WebFiles/FileStream.h"
#include "Runtime/Player/WebFiles/WebFileBlocks.h"
#include "Runtime/Player/WebStream/WebStream.h"
#include "Runtime/Serialize/SerializedFile/EngineVersion.h"

namespace
{
class WWWConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetMemoryManager();
        RecordingWWWDelegate::Install();
        ASSERT_TRUE(m_Server->IsRunning());
        m_Server->MarkLog();
    }
    // One server for the suite: starting python is the slow part of each test.
    static void SetUpTestSuite() { m_Server = new LocalHttpServer(); }
    static void TearDownTestSuite()
    {
        delete m_Server;
        m_Server = nullptr;
    }
    void TearDown() override
    {
        GetWWWConnectionSettings() = WWWConnectionSettings();
        SetWWWRequestFactory(nullptr);
    }

    iPhoneWWW* Get(const std::string& url, const WWW::WWWHeaders& headers = {})
    {
        return static_cast<iPhoneWWW*>(CreateWWWRequest(url.c_str(), nullptr, -1, headers, false, false, 0, 0));
    }
    iPhoneWWW* Post(const std::string& url, const std::string& body, const WWW::WWWHeaders& headers = {})
    {
        return static_cast<iPhoneWWW*>(
            CreateWWWRequest(url.c_str(), body.data(), (int)body.size(), headers, false, false, 0, 0));
    }
    bool RunUntilDone(iPhoneWWW* www)
    {
        return m_Main.TurnUntil([www] { return www->IsDone(); });
    }
    static std::string Bytes(iPhoneWWW* www)
    {
        return www->GetData() ? std::string((const char*)www->GetData(), www->GetSize()) : std::string();
    }
    std::vector<std::string> EventNames() const
    {
        std::vector<std::string> names;
        for (const WWWEventRecord& record : RecordedWWWEvents())
            names.push_back(record.event);
        return names;
    }

    static LocalHttpServer* m_Server;
    MainLoopWithHttp m_Main;
};
LocalHttpServer* WWWConnectionTest::m_Server = nullptr;

TEST_F(WWWConnectionTest, UserAndPasswordLeaveTheUrlAndAnswerTheFirstChallenge)
{
    const std::string bare = m_Server->URL("/auth/once?x=1#part");
    const std::string withUser = "http://user:secret@127.0.0.1:" + std::to_string(m_Server->GetPort()) + "/auth/once?x=1#part";
    iPhoneWWW* www = Get(withUser);
    EXPECT_STREQ(www->GetUrl(), bare.c_str());
    ASSERT_TRUE(RunUntilDone(www));
    EXPECT_EQ(www->GetError(), nullptr) << www->GetError();
    EXPECT_EQ(Bytes(www), "welcome");

    const std::vector<nlohmann::json> requests = m_Server->ReadRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0]["path"], "/auth/once?x=1");
    EXPECT_FALSE(LocalHttpServer::HasHeader(requests[0], "Authorization"));
    EXPECT_EQ(requests[1]["path"], "/auth/once?x=1");
    EXPECT_EQ(LocalHttpServer::HeaderValue(requests[1], "Authorization"), "Basic dXNlcjpzZWNyZXQ=");
    www->Release();
}

TEST_F(WWWConnectionTest, ChallengesThatTheUrlCannotAnswerFailTheRequest)
{
    struct Case
    {
        const char* userPart;
        const char* path;
        size_t requestsSeen;
        bool credentialSent;
    };
    const Case cases[] = {
        {"user:secret@", "/auth/always", 2, true},   // a second challenge is cancelled
        {"user:@", "/auth/once", 1, false},          // an empty password never sends a credential
        {"user@", "/auth/once", 1, false},           // nor a missing one
        {"", "/auth/once", 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.userPart) + c.path);
        const size_t before = m_Server->ReadRequests().size();
        iPhoneWWW* www = Get("http://" + std::string(c.userPart) + "127.0.0.1:" + std::to_string(m_Server->GetPort()) + c.path);
        ASSERT_TRUE(RunUntilDone(www));
        ASSERT_NE(www->GetError(), nullptr);
        EXPECT_NE(std::string(www->GetError()).find("authentication"), std::string::npos) << www->GetError();
        EXPECT_EQ(www->GetSize(), 0u);
        const std::vector<nlohmann::json> requests = m_Server->ReadRequests();
        ASSERT_EQ(requests.size() - before, c.requestsSeen);
        EXPECT_EQ(LocalHttpServer::HasHeader(requests.back(), "Authorization"), c.credentialSent);
        www->Release();
    }
}

TEST_F(WWWConnectionTest, PostWithAnEmptyBodyIsSentAsGet)
{
    const char body[1] = {0};
    iPhoneWWW* www = static_cast<iPhoneWWW*>(
        CreateWWWRequest(m_Server->URL("/echo").c_str(), body, 0, {}, false, false, 0, 0));
    ASSERT_TRUE(RunUntilDone(www));
    const std::vector<nlohmann::json> requests = m_Server->ReadRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["method"], "GET");
    EXPECT_EQ(requests[0]["body"], "");
    EXPECT_FALSE(LocalHttpServer::HasHeader(requests[0], "Content-Length"));
    www->Release();
}

TEST_F(WWWConnectionTest, PostBodyLengthReplacesTheScriptsContentLengthAndVersionHeaderIsSent)
{
    iPhoneWWW* www = Post(m_Server->URL("/echo"), "abc", {{"Content-Length", "999"}, {"X-Test", "one"}});
    ASSERT_TRUE(RunUntilDone(www));
    EXPECT_EQ(www->GetError(), nullptr) << www->GetError();
    EXPECT_EQ(Bytes(www), "abc");
    const std::vector<nlohmann::json> requests = m_Server->ReadRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["method"], "POST");
    EXPECT_EQ(requests[0]["body"], "abc");
    EXPECT_EQ(LocalHttpServer::HeaderValue(requests[0], "Content-Length"), "3");
    EXPECT_EQ(LocalHttpServer::HeaderValue(requests[0], "X-Test"), "one");
    EXPECT_EQ(LocalHttpServer::HeaderValue(requests[0], "X-Corva-Version"), kCorvaEngineVersion);
    www->Release();
}

TEST_F(WWWConnectionTest, HeaderFieldsHoldingLineBreaksAreRefusedAndNamed)
{
    CoreTesting::LogCapture log;
    iPhoneWWW* www = Get(m_Server->URL("/hello"), {{"X-Evil\r\nInjected", "1"}, {"X-Fine", "a\nInjected: 2"}, {"X-Ok", "ok"}});
    ASSERT_TRUE(RunUntilDone(www));
    EXPECT_EQ(Bytes(www), "hello");
    const std::vector<nlohmann::json> requests = m_Server->ReadRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(LocalHttpServer::HasHeader(requests[0], "Injected"));
    EXPECT_FALSE(LocalHttpServer::HasHeader(requests[0], "X-Fine"));
    EXPECT_EQ(LocalHttpServer::HeaderValue(requests[0], "X-Ok"), "ok");
    EXPECT_TRUE(log.Contains("X-Evil\\r\\nInjected"));
    EXPECT_TRUE(log.Contains("X-Fine"));
    www->Release();
}

TEST_F(WWWConnectionTest, RejectedStatusLeavesItsNumberAndTextAsTheErrorAndNoBytes)
{
    iPhoneWWW* www = Get(m_Server->URL("/missing"));
    ASSERT_TRUE(RunUntilDone(www));
    EXPECT_STREQ(www->GetError(), "404: Not Found");
    EXPECT_TRUE(www->IsDone());
    EXPECT_FLOAT_EQ(www->GetProgress(), 1.0f);
    EXPECT_EQ(www->GetSize(), 0u);
    EXPECT_EQ(www->GetData(), nullptr);
    // The connection was cancelled after the headers: neither finish nor failure follows.
    m_Main.TurnUntil([] { return false; }, 0.2);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"response"});
    EXPECT_NE(www->GetResponseHeaders().find("Content-Length: 12\n"), std::string::npos) << www->GetResponseHeaders();
    www->Release();
}

TEST_F(WWWConnectionTest, StatusTextIsFormattedForAnyStatusNumber)
{
    iPhoneWWW* www = Get(m_Server->URL("/hello"));
    www->OnStatusLine(INT_MIN, "Not Found");
    EXPECT_STREQ(www->GetError(), "-2147483648: Not Found");
    www->OnStatusLine(123456789, "Custom");
    EXPECT_STREQ(www->GetError(), "123456789: Custom");
    www->Release();
}

TEST_F(WWWConnectionTest, WithoutContentLengthProgressStaysZeroUntilDoneAndTheBufferStartsAt1024)
{
    iPhoneWWW* www = Get(m_Server->URL("/nolength"));
    ASSERT_TRUE(RunUntilDone(www));
    EXPECT_EQ(www->GetError(), nullptr) << www->GetError();
    EXPECT_EQ(www->GetEstimatedLength(), 0u);
    std::string expected;
    for (int i = 0; i < 3000; ++i)
        expected.push_back(char(i % 251));
    EXPECT_EQ(Bytes(www), expected);
    EXPECT_FLOAT_EQ(www->GetProgress(), 1.0f);
    const std::vector<WWWEventRecord>& events = RecordedWWWEvents();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[1].event, "first data");
    EXPECT_EQ(events[1].capacity, 1024u);
    for (const WWWEventRecord& record : events)
    {
        if (record.event != "finish")
        {
            EXPECT_EQ(record.progress, 0.0f) << record.event;
        }
    }
    EXPECT_EQ(events.back().event, "finish");
    www->Release();
}

TEST_F(WWWConnectionTest, MoreBytesThanAnnouncedGiveProgressAboveOneUntilDone)
{
    // The body is sent gzip-coded: the announced length is the coded one, the bytes arrive decoded.
    iPhoneWWW* www = Get(m_Server->URL("/gzip"));
    ASSERT_TRUE(RunUntilDone(www));
    std::string expected;
    for (int i = 0; i < 4000; ++i)
        expected += "corva ";
    EXPECT_EQ(Bytes(www), expected);
    ASSERT_GT(www->GetEstimatedLength(), 0u);
    ASSERT_LT(www->GetEstimatedLength(), expected.size());
    float highest = 0.0f;
    for (const WWWEventRecord& record : RecordedWWWEvents())
    {
        if (record.event.find("data") != std::string::npos)
            highest = std::max(highest, record.progress);
    }
    EXPECT_FLOAT_EQ(highest, (float)expected.size() / (float)www->GetEstimatedLength());
    EXPECT_EQ(RecordedWWWEvents()[1].capacity, www->GetEstimatedLength());
    EXPECT_FLOAT_EQ(www->GetProgress(), 1.0f);
    www->Release();
}

TEST_F(WWWConnectionTest, UploadProgressComesBeforeTheResponseAndReadsOneOnceHeadersArrive)
{
    std::string body(300000, 'u');
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = char('a' + i % 26);
    iPhoneWWW* www = Post(m_Server->URL("/echo"), body);
    EXPECT_FLOAT_EQ(www->GetUploadProgress(), 0.0f);
    ASSERT_TRUE(RunUntilDone(www));
    EXPECT_EQ(Bytes(www), body);
    const std::vector<WWWEventRecord>& events = RecordedWWWEvents();
    size_t response = 0;
    while (response < events.size() && events[response].event != "response")
        ++response;
    ASSERT_LT(response, events.size());
    ASSERT_GE(response, 1u) << "upload progress before the response";
    for (size_t i = 0; i < response; ++i)
    {
        EXPECT_EQ(events[i].event, "upload");
        EXPECT_EQ(events[i].total, (int64_t)body.size());
    }
    EXPECT_EQ(events[response - 1].sent, (int64_t)body.size());
    EXPECT_EQ(www->GetUploadProgress(), 1.0f);
    www->Release();
}

TEST_F(WWWConnectionTest, UploadProgressIsSentOverTotalInSinglePrecision)
{
    iPhoneWWW* www = Get(m_Server->URL("/hello"));
    www->OnUploadProgress(1, 3);
    EXPECT_EQ(www->GetUploadProgress(), 1.0f / 3.0f);
    www->OnHeaders(0, nullptr);
    EXPECT_EQ(www->GetUploadProgress(), 1.0f);
    www->Release();
}

TEST_F(WWWConnectionTest, CancelBeforeAnyBytesStopsAtTheFirstBytesAndNeverFinishes)
{
    iPhoneWWW* www = Get(m_Server->URL("/hold"));
    ASSERT_TRUE(m_Main.TurnUntil([www] { return www->AreHeadersReceived(); }));
    EXPECT_EQ(www->GetSize(), 0u);
    www->Cancel();
    iPhoneWWW* release = Get(m_Server->URL("/release"));
    ASSERT_TRUE(RunUntilDone(release));
    ASSERT_TRUE(m_Main.TurnUntil([this] { return m_Main.GetClient().GetActiveCount() == 0; }));
    m_Main.TurnUntil([] { return false; }, 0.2);
    EXPECT_FALSE(www->IsDone());
    EXPECT_GT(www->GetSize(), 0u);
    EXPECT_LT(www->GetSize(), (size_t)(1 << 20));
    for (const WWWEventRecord& record : RecordedWWWEvents())
    {
        if (record.request == www)
        {
            EXPECT_NE(record.event, "finish");
            EXPECT_NE(record.event, "fail");
        }
    }
    release->Release();
    www->Release();
}

TEST_F(WWWConnectionTest, EveryCallbackRunsOnTheMainThreadInsideTheLoopsPump)
{
    iPhoneWWW* www = Post(m_Server->URL("/echo"), std::string(50000, 'p'));
    ASSERT_TRUE(RunUntilDone(www));
    ASSERT_GE(RecordedWWWEvents().size(), 3u);
    for (const WWWEventRecord& record : RecordedWWWEvents())
    {
        EXPECT_EQ(record.thread, std::this_thread::get_id()) << record.event;
        EXPECT_TRUE(record.insidePump) << record.event;
    }
    www->Release();
}

TEST_F(WWWConnectionTest, WebFileArrivesThroughTheWebStreamByteForByte)
{
    TempLibraryFolder folder;
    std::string big;
    for (int i = 0; i < 150000; ++i)
        big.push_back(char((i * 17) ^ (i >> 5)));
    const std::vector<WebFileWriterFile> files = {{"CAB-one", "the first file"}, {"level", big}};
    const std::vector<uint8_t> file = BuildWebFile(files, WebFileWriterOptions());
    {
        std::ofstream out(folder.GetPath() + "/game.corva", std::ios::binary);
        out.write((const char*)file.data(), (std::streamsize)file.size());
    }
    LocalHttpServer::Options options;
    options.filesFolder = folder.GetPath();
    LocalHttpServer files_server(options);
    ASSERT_TRUE(files_server.IsRunning());

    iPhoneWWW* www = Get(files_server.URL("/files/game.corva"));
    ASSERT_TRUE(m_Main.TurnUntil([www] {
        UpdateAllWebStreams();
        return www->GetIsDone();
    }));
    EXPECT_EQ(Bytes(www), std::string(file.begin(), file.end()));
    WebStream* stream = www->GetWebStream();
    ASSERT_NE(stream, nullptr);
    stream->StopThread();
    EXPECT_EQ(www->GetError(), nullptr) << www->GetError();
    FileStream* fileStream = stream->GetFileStream();
    ASSERT_NE(fileStream, nullptr);
    ASSERT_EQ(fileStream->GetDirectory().size(), files.size());
    for (size_t i = 0; i < files.size(); ++i)
    {
        const WebFileEntry& entry = fileStream->GetDirectory()[i];
        std::string contents(entry.end - entry.start, '\0');
        entry.blocks->Read(entry.start, contents.data(), contents.size());
        EXPECT_EQ(entry.name, files[i].name);
        EXPECT_EQ(contents, files[i].contents);
    }
    EXPECT_EQ(www->GetTotalSize(), file.size());
    www->Release();
}

TEST_F(WWWConnectionTest, EtaFollowsTheRateSinceTheStart)
{
    static double now = 0.0;
    SetTimeSinceStartupSource([] { return now; });
    now = 10.0;
    iPhoneWWW* www = Get(m_Server->URL("/hello"));
    struct Case
    {
        double at;
        size_t received;
        uint32_t estimated;
        double eta;
    };
    const Case cases[] = {
        {12.0, 250, 1000, 750.0 / (250.0 / 2.0)},
        {10.05, 100, 1000, 900.0 / (100.0 / 0.1)},   // at least 0.1 s counted
        {9.0, 100, 1000, 900.0 / (100.0 / 0.1)},     // a clock behind the start too
        {20.0, 1500, 1000, 0.0},                     // more than announced: nothing remains
        {20.0, 10, 0, 0.0},
    };
    for (const Case& c : cases)
    {
        now = c.at;
        www->OnData(c.received, c.estimated);
        EXPECT_DOUBLE_EQ(www->GetETA(), c.eta) << c.at << " " << c.received;
    }
    www->OnFinish();
    EXPECT_EQ(www->GetETA(), 0.0);
    SetTimeSinceStartupSource(nullptr);
    www->Release();
}

TEST_F(WWWConnectionTest, BadRepliesEndInTheFailureOrStatusPathWithAClearText)
{
    struct Case
    {
        const char* path;
        bool fails;
        const char* body;
    };
    const Case cases[] = {
        {"/bad/status", true, ""},
        {"/bad/long-reason", false, "ok"},
        {"/bad/no-colon", true, ""},
        {"/bad/length-nan", true, nullptr},
        {"/bad/short", true, nullptr},
        {"/bad/reset", true, nullptr},
        {"/bad/redirect-loop", true, ""},
        {"/bad/redirect-file", true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        iPhoneWWW* www = Get(m_Server->URL(c.path));
        ASSERT_TRUE(RunUntilDone(www));
        if (c.fails)
        {
            ASSERT_NE(www->GetError(), nullptr);
            EXPECT_GT(strlen(www->GetError()), 10u) << www->GetError();
        }
        else
        {
            EXPECT_EQ(www->GetError(), nullptr) << www->GetError();
        }
        if (c.body)
        {
            EXPECT_EQ(Bytes(www), c.body);
        }
        www->Release();
    }
}

TEST_F(WWWConnectionTest, UnparsableUrlTakesTheFailurePath)
{
    iPhoneWWW* www = Get("this is not a url");
    EXPECT_STREQ(www->GetUrl(), "");
    ASSERT_TRUE(RunUntilDone(www));
    ASSERT_NE(www->GetError(), nullptr);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"fail"});
    www->Release();
}

// The layer itself refuses header lines that would add lines of their own.
class FailureRecorder final : public HttpConnectionDelegate
{
public:
    std::string failure;
    bool ended = false;
    void HttpDidReceiveResponse(HttpConnection&, const HttpResponse&) override {}
    void HttpDidReceiveData(HttpConnection&, const uint8_t*, size_t) override {}
    void HttpDidFinishLoading(HttpConnection&) override { ended = true; }
    void HttpDidFail(HttpConnection&, const std::string& description) override
    {
        failure = description;
        ended = true;
    }
};

TEST_F(WWWConnectionTest, HttpLayerRefusesLineBreaksInHeaderFields)
{
    FailureRecorder recorder;
    HttpRequest request;
    request.url = m_Server->URL("/hello");
    request.headers.push_back({"X-Split", "a\r\nInjected: yes"});
    std::unique_ptr<HttpConnection> connection = m_Main.GetClient().Start(request, recorder);
    ASSERT_TRUE(m_Main.TurnUntil([&] { return recorder.ended; }));
    EXPECT_NE(recorder.failure.find("'X-Split'"), std::string::npos) << recorder.failure;
    EXPECT_TRUE(m_Server->ReadRequests().empty());
}

// A request with a limit stops at it, from the announced length or from the running count, and keeps
// no more than the limit: under a memory cap far below the 256 MiB the server would send.
TEST_F(WWWConnectionTest, ADownloadStopsAtItsLimitFromTheHeaderOrTheRunningCount)
{
    constexpr size_t kLimit = 1 << 20;
    const struct
    {
        const char* what;
        std::string path;
        bool refused;
        size_t keptAtMost;
    } cases[] = {
        {"a body of no announced length", "/stream?bytes=268435456", true, kLimit},
        {"an announced length past the limit", "/stream?bytes=268435456&announce=1", true, 0},
        {"a body of exactly the limit", "/stream?bytes=1048576", false, kLimit},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string url = m_Server->URL(c.path);
        const std::string fault = BoundedMemory::Run(32u << 20, [&]() -> std::string {
            iPhoneWWW* www = Get(url);
            if (!www->SetMaximumSize(kLimit))
                return "the request takes no limit";
            if (!RunUntilDone(www))
                return "the request never ended";
            const std::string error = www->GetError() ? www->GetError() : "";
            const size_t kept = www->GetSize();
            www->Release();
            const std::string expected =
                c.refused ? "the response from " + url + " is larger than its limit of 1048576 bytes" : "";
            if (error != expected)
                return "ended with \"" + error + "\"";
            if (kept > c.keptAtMost || (!c.refused && kept != kLimit))
                return "kept " + std::to_string(kept) + " bytes";
            return std::string();
        });
        EXPECT_EQ(fault, "");
    }
}

TEST_F(WWWConnectionTest, ClosedPortFailsWithTheClientsDescription)
{
    int port = 0;
    {
        LocalHttpServer closed;
        port = closed.GetPort();
    }
    iPhoneWWW* www = Get("http://127.0.0.1:" + std::to_string(port) + "/hello");
    ASSERT_TRUE(RunUntilDone(www));
    ASSERT_NE(www->GetError(), nullptr);
    EXPECT_NE(std::string(www->GetError()).find("onnect"), std::string::npos) << www->GetError();
    www->Release();
}

TEST(WWWConnectionDeathTest, ClassNamesOutsideTheRegistryStopTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            GetWWWConnectionSettings().delegateClassName = "NSObject";
            CorvaWWWConnectionDelegate::newDelegateWithCStringURL("http://127.0.0.1/", nullptr);
        },
        "You MUST subclass CorvaWWWConnectionDelegate \\(Classes/Corva/WWWConnection, line 85\\)");
    EXPECT_DEATH(
        {
            GetWWWConnectionSettings().requestProviderClassName = "NSObject";
            CorvaWWWConnectionDelegate::newRequestForHTTPMethod("GET", "http://127.0.0.1/", {});
        },
        "You MUST implement CorvaWWWRequestProvider protocol \\(Classes/Corva/WWWConnection, line 101\\)");
}
} // namespace

namespace
{
class WWWSecureConnectionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = new TempLibraryFolder();
        s_Made = MakeSelfSignedCertificate(s_Folder->GetPath(), "server") &&
                 MakeSelfSignedCertificate(s_Folder->GetPath(), "other");
        LocalHttpServer::Options options;
        options.certificateFile = s_Folder->GetPath() + "/server.crt";
        options.keyFile = s_Folder->GetPath() + "/server.key";
        s_Server = new LocalHttpServer(options);
    }
    static void TearDownTestSuite()
    {
        delete s_Server;
        delete s_Folder;
    }
    void SetUp() override
    {
        GetMemoryManager();
        ASSERT_TRUE(s_Made) << "openssl could not make the test certificates";
        ASSERT_TRUE(s_Server->IsRunning());
        InstallIPhoneWWW();
        GetWWWConnectionSettings() = WWWConnectionSettings();
    }
    void TearDown() override
    {
        GetWWWConnectionSettings() = WWWConnectionSettings();
        SetWWWRequestFactory(nullptr);
    }
    // The error text, or "" when the request succeeded with the server's greeting.
    std::string Fetch()
    {
        WWW* www = CreateWWWRequest(s_Server->URL("/hello").c_str(), nullptr, -1, {}, false, false, 0, 0);
        EXPECT_TRUE(m_Main.TurnUntil([www] { return www->IsDownloadingDone(); }));
        std::string result = www->GetError() ? www->GetError() : "";
        if (result.empty() && std::string((const char*)www->GetData(), www->GetSize()) != "hello")
            result = "wrong body";
        www->Release();
        return result;
    }

    static TempLibraryFolder* s_Folder;
    static LocalHttpServer* s_Server;
    static bool s_Made;
    MainLoopWithHttp m_Main;
};
TempLibraryFolder* WWWSecureConnectionTest::s_Folder = nullptr;
LocalHttpServer* WWWSecureConnectionTest::s_Server = nullptr;
bool WWWSecureConnectionTest::s_Made = false;

TEST_F(WWWSecureConnectionTest, DefaultDelegateRefusesAnUnknownIssuer)
{
    const std::string error = Fetch();
    EXPECT_NE(error.find("certificate"), std::string::npos) << error;
}

TEST_F(WWWSecureConnectionTest, SelfSignedDelegateAcceptsOnlyThePinnedKey)
{
    GetWWWConnectionSettings().delegateClassName = "CorvaWWWConnectionSelfSignedCertDelegate";
    GetWWWConnectionSettings().pinnedPublicKey = s_Folder->GetPath() + "/server.pub";
    EXPECT_EQ(Fetch(), "");

    GetWWWConnectionSettings().pinnedPublicKey = s_Folder->GetPath() + "/other.pub";
    const std::string pinnedOther = Fetch();
    EXPECT_NE(pinnedOther, "");
    EXPECT_NE(pinnedOther.find("public key"), std::string::npos) << pinnedOther;

    // Without a configured key it trusts what the default delegate trusts.
    GetWWWConnectionSettings().pinnedPublicKey.clear();
    const std::string unpinned = Fetch();
    EXPECT_NE(unpinned.find("certificate"), std::string::npos) << unpinned;
}
} // namespace

namespace
{
// A connection that outlives its client is cancelled and no longer reaches back into it (under
// AddressSanitizer a reach-back shows as a use after free).
TEST(HttpClientLifetimeTest, AConnectionMayOutliveItsClient)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.IsRunning());
    FailureRecorder recorder;
    auto client = std::make_unique<HttpClient>();
    HttpRequest request;
    request.url = server.URL("/nolength");
    std::unique_ptr<HttpConnection> connection = client->Start(request, recorder);
    client->Pump();
    client.reset();
    EXPECT_TRUE(connection->IsCancelled());
    connection->Cancel();
    connection.reset();
    EXPECT_FALSE(recorder.ended);
}
} // namespace
