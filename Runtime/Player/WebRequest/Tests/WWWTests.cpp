/*
 * Runs web requests against a fake transfer that hands over chosen bytes at chosen moments. Each
 * arrival grows the fake's buffer and then calls the base class, which parses the header, attaches
 * a web stream when it finds one and feeds it; the tests then pump the streams until the request
 * reports done. Other tests cover the headers passed to the factory, the time estimate, reference
 * counting and coroutine waits. A global counter of destroyed requests shows that references
 * balance, and a global fake clock replaces real time where results depend on it. Tests that
 * install a factory or clock remove it again, since both are process-wide.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/System/TimeSinceStartup.h"
#include "Runtime/Core/GameObjects/Tests/BehaviourTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Player/TestSupport/WebFileWriter.h"
#include "Runtime/Player/WebFiles/FileStream.h"
#include "Runtime/Player/WebFiles/WebFileBlocks.h"
#include "Runtime/Player/WebRequest/WWW.h"
#include "Runtime/Player/WebRequest/WWWDelayedCall.h"
#include "Runtime/Player/WebStream/WebStream.h"

namespace
{
// Raised by the destructor of the fake request. It is atomic because the last release may happen
// on a worker thread.
std::atomic<int> g_Deleted{0};

// Receives bytes the way the platform request delivers them. The received bytes always live in a
// buffer of exactly their size, so that a read past the partial size is caught by the sanitizer.
class TestWWW final : public WWW
{
public:
    explicit TestWWW(std::string url, bool cached = false, int version = 0, uint32_t crc = 0)
        : WWW(cached, version, crc), m_Url(std::move(url))
    {
    }
    ~TestWWW() override { ++g_Deleted; }

    void Arrive(const uint8_t* bytes, size_t count)
    {
        {
            // The old bytes are copied and the buffer swapped under the lock, so a reader holding
            // the lock never sees a pointer and a size that disagree.
            std::lock_guard<std::mutex> hold(m_Mutex);
            std::unique_ptr<uint8_t[]> grown(new uint8_t[m_Size + count]);
            if (m_Size)
                memcpy(grown.get(), m_Data.get(), m_Size);
            memcpy(grown.get() + m_Size, bytes, count);
            m_Data = std::move(grown);
            m_Size += count;
        }
        // Called after the inner scope has released the mutex: the base locks the partial data
        // itself, and std::mutex can't be locked twice by one thread.
        StartDownloadStream(false);
    }
    void Arrive(const std::vector<uint8_t>& bytes, size_t from, size_t to) { Arrive(bytes.data() + from, to - from); }
    void Finish()
    {
        // Set before the final call, so the transfer already counts as finished when the base
        // handles the end of the data.
        m_Done = true;
        StartDownloadStream(true);
    }

    const uint8_t* GetData() override { return m_Data.get(); }
    const uint8_t* GetPartialData() const override { return m_Data.get(); }
    size_t GetSize() override { return m_Size; }
    size_t GetPartialSize() const override { return m_Size; }
    double GetETA() const override { return 0.0; }
    void LockPartialData() override
    {
        m_Mutex.lock();
        // Changed while the mutex is held, so the count needs no protection of its own. It is back
        // at 0 when each lock had its unlock.
        ++m_Locks;
    }
    void UnlockPartialData() override
    {
        --m_Locks;
        m_Mutex.unlock();
    }
    void Cancel() override {}
    float GetProgress() const override { return 0.0f; }
    float GetUploadProgress() const override { return 0.0f; }
    const char* GetUrl() const override { return m_Url.c_str(); }
    bool IsDataReady() const override { return m_Done; }
    void StopWebStreamThread() override
    {
        if (GetWebStream())
            GetWebStream()->StopThread();
    }
    int GetType() const override { return 1; }
    bool IsDownloadingDone() const override { return m_Done; }

    int m_Locks = 0;

private:
    std::string m_Url;
    std::mutex m_Mutex;
    std::unique_ptr<uint8_t[]> m_Data;
    size_t m_Size = 0;
    bool m_Done = false;
};

std::vector<WebFileWriterFile> Files()
{
    std::string big;
    // The product alone would repeat every 256 bytes. The shifted term changes every 128, so
    // neighbouring 256-byte stretches differ and misplaced data shows in the comparison.
    for (int i = 0; i < 200000; ++i)
        big.push_back(char((i * 31) ^ (i >> 7)));
    return {{"CAB-first", "first file"}, {"BuildPlayer-level", big}, {"last", std::string(300, 'z')}};
}

// Start and end are offsets into the unpacked blocks with end exclusive, so their difference is
// the length to read.
std::string ReadEntry(const WebFileEntry& entry)
{
    std::string out(entry.end - entry.start, '\0');
    entry.blocks->Read(entry.start, out.data(), out.size());
    return out;
}

// Polls for at most ten seconds, so a stream that hangs fails the test instead of blocking the
// run. The state is read once more after the deadline, in case the last pass finished the work.
bool UpdateUntilDone(WWW& www)
{
    const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < stop)
    {
        UpdateAllWebStreams();
        if (www.GetIsDone())
            return true;
        Thread::Sleep(0.002);
    }
    return www.GetIsDone();
}

class WWWTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetMemoryManager();
        // The counter is global, so requests destroyed by an earlier test must not count in this
        // one.
        g_Deleted = 0;
    }
};

TEST_F(WWWTest, WebFileHeaderSplitAcrossArrivalsIsParsedOnTheSecond)
{
    const std::vector<WebFileWriterFile> files = Files();
    for (bool compressed : {true, false})
    {
        SCOPED_TRACE(compressed ? "compressed" : "raw");
        WebFileWriterOptions options;
        options.compressed = compressed;
        const std::vector<uint8_t> file = BuildWebFile(files, options);
        const size_t headerSize = WebFileHeaderSize(options);
        ASSERT_GT(file.size(), headerSize + 1000);

        auto* www = new TestWWW("http://example.test/level.corva");
        // Half a header makes the parser ask for more data: no stream appears and the examined
        // flag stays clear, so the next arrival parses again from the first byte.
        www->Arrive(file, 0, headerSize / 2);
        EXPECT_EQ(www->GetWebStream(), nullptr);
        EXPECT_FALSE(www->IsHeaderExamined()) << "too few bytes to decide: examined again on the next arrival";
        // This one call completes the header, creates the stream and feeds it everything from
        // offset 0, including the half that came before.
        www->Arrive(file, headerSize / 2, headerSize + 500);
        ASSERT_NE(www->GetWebStream(), nullptr);
        EXPECT_TRUE(www->IsHeaderExamined());
        EXPECT_FALSE(www->GetIsDone()) << "the stream decides from now on";
        // The minimum cuts the last piece to the end of the file.
        for (size_t at = headerSize + 500; at < file.size(); at += 40000)
            www->Arrive(file, at, std::min(file.size(), at + 40000));
        www->Finish();
        EXPECT_EQ(www->m_Locks, 0);
        ASSERT_TRUE(UpdateUntilDone(*www));
        WebStream* stream = www->GetWebStream();
        // The worker is stopped before the test looks at the stream's results and directory.
        stream->StopThread();
        EXPECT_EQ(www->GetError(), nullptr) << stream->GetError();
        EXPECT_EQ(stream->GetProcessedSize(), file.size()) << "every byte from offset 0 reached the stream";
        EXPECT_EQ(www->GetWebStreamSize(), file.size());
        FileStream* fileStream = stream->GetFileStream();
        ASSERT_NE(fileStream, nullptr);
        ASSERT_EQ(fileStream->GetDirectory().size(), files.size());
        for (size_t i = 0; i < files.size(); ++i)
        {
            EXPECT_EQ(fileStream->GetDirectory()[i].name, files[i].name);
            EXPECT_EQ(ReadEntry(fileStream->GetDirectory()[i]), files[i].contents);
        }
        // The request was made uncached, so its stream was created without a cache URL, and that
        // is what answers here.
        EXPECT_FALSE(www->IsCached());
        www->Release();
        EXPECT_EQ(g_Deleted, 1);
        // The loop runs once for each signature, and both rounds expect a count of exactly 1.
        g_Deleted = 0;
    }
    EXPECT_EQ(GetLiveWebStreamCount(), 0);
}

TEST_F(WWWTest, HeaderArrivingInPiecesOfAnySize)
{
    const std::vector<uint8_t> file = BuildWebFile({{"CAB-a", "contents of a"}, {"b", "and b"}}, WebFileWriterOptions());
    const size_t headerSize = WebFileHeaderSize(WebFileWriterOptions());
    // The loop below ends with at no higher than headerSize + 7 + 13, so this size guarantees that
    // bytes are left for the last arrival.
    ASSERT_GT(file.size(), headerSize + 8 + 13);
    for (size_t piece : {1, 2, 3, 7, 13})
    {
        SCOPED_TRACE(piece);
        auto* www = new TestWWW("http://example.test/small.corva");
        size_t at = 0;
        for (; at < headerSize + 8; at += piece)
        {
            www->Arrive(file, at, std::min(at + piece, file.size()));
            // After this arrival at + piece bytes are present. The stream must exist from the very
            // piece that completes the header, neither earlier nor later.
            EXPECT_EQ(www->GetWebStream() != nullptr, at + piece >= headerSize) << at;
        }
        www->Arrive(file, at, file.size());
        www->Finish();
        ASSERT_TRUE(UpdateUntilDone(*www));
        www->GetWebStream()->StopThread();
        EXPECT_EQ(www->GetError(), nullptr);
        EXPECT_EQ(www->GetWebStream()->GetProcessedSize(), file.size());
        www->Release();
    }
}

// Covers the ways to end without a stream: bytes refused at once ("hel"), a prefix that later
// turns wrong ("Cor", then "Corva", then "CorvaRot"), and a prefix that never grows ("C"), which
// is still undecided when the transfer ends.
TEST_F(WWWTest, PlainDataNeverGetsAStream)
{
    const struct
    {
        const char* name;
        std::vector<std::string> pieces;
    } cases[] = {
        {"text", {"hel", "lo, world"}},
        {"a prefix of the signature, then something else", {"Cor", "va", "Rot and more bytes"}},
        {"a single byte", {"C"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Created as cached so that the check of the cached flag below can tell the request's own
        // flag from a default of false.
        auto* www = new TestWWW("http://example.test/data.txt", true, 3, 0);
        for (const std::string& piece : c.pieces)
        {
            www->Arrive(reinterpret_cast<const uint8_t*>(piece.data()), piece.size());
            EXPECT_EQ(www->GetWebStream(), nullptr);
            EXPECT_FALSE(www->GetIsDone()) << "follows the transfer";
        }
        www->Finish();
        EXPECT_EQ(www->GetWebStream(), nullptr);
        EXPECT_TRUE(www->GetIsDone());
        EXPECT_EQ(www->GetError(), nullptr);
        EXPECT_TRUE(www->IsCached()) << "without a stream the request's own flag answers";
        // With no stream to fail, an error set by the transfer is the text that comes back.
        www->SetError("Transfer failed");
        EXPECT_STREQ(www->GetError(), "Transfer failed");
        www->Release();
    }
}

TEST_F(WWWTest, StreamFailuresShowWithTheURL)
{
    const std::vector<uint8_t> file = BuildWebFile(Files(), WebFileWriterOptions());
    // Half of the file must still hold the complete header; otherwise the truncated case would
    // never get a stream to fail.
    ASSERT_GT(file.size(), 2 * WebFileHeaderSize(WebFileWriterOptions()));
    const std::string url = "http://example.test/bundle.corva";
    // The first case sends the whole file with a CRC that does not match. The second sends half of
    // it with CRC 0, and its empty message start accepts any text.
    const struct
    {
        const char* name;
        uint32_t crc;
        size_t length;
        const char* messageStart;
    } cases[] = {
        {"wrong CRC", 1u, file.size(), "CRC Mismatch. Provided 1"},
        {"truncated", 0u, file.size() / 2, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* www = new TestWWW(url, false, 0, c.crc);
        www->Arrive(file, 0, c.length);
        www->Finish();
        ASSERT_NE(www->GetWebStream(), nullptr);
        ASSERT_TRUE(UpdateUntilDone(*www));
        www->GetWebStream()->StopThread();
        const char* error = www->GetError();
        ASSERT_NE(error, nullptr);
        const std::string text = error;
        EXPECT_EQ(text, www->GetWebStream()->GetError() + " URL: " + url);
        // Searching backwards from position 0 can match only at the front, which makes this a
        // prefix test.
        EXPECT_EQ(text.rfind(c.messageStart, 0), 0u) << text;
        // The separator " URL: " is 6 characters long, so the substring starts exactly where the
        // expected ending should.
        EXPECT_EQ(text.substr(text.size() - url.size() - 6), " URL: " + url);
        EXPECT_EQ(std::string(www->GetError()), text) << "once set it is returned as is";
        www->Release();
    }
    EXPECT_EQ(GetLiveWebStreamCount(), 0);
}

WWW::WWWHeaders g_ReceivedHeaders;
int g_PostLength = 0;
// Stands in for the platform's factory and keeps copies of what it was given, because the header
// map it receives is a local of the caller. The new request's first reference passes to whoever
// asked for it.
WWW* RecordingFactory(const char* url, const void*, int postLength, const WWW::WWWHeaders& headers, bool cached,
                      int version, uint32_t crc)
{
    g_ReceivedHeaders = headers;
    g_PostLength = postLength;
    return new TestWWW(url, cached, version, crc);
}

TEST_F(WWWTest, RequestHeadersTheFactoryReceives)
{
    CoreTesting::LogCapture log;
    // Without a factory the creation must return null and log one line.
    SetWWWRequestFactory(nullptr);
    EXPECT_EQ(CreateWWWRequest("http://example.test/", nullptr, 0, {}, false, false, 0, 0), nullptr);
    ASSERT_EQ(log.Take().size(), 1u);

    SetWWWRequestFactory(&RecordingFactory);
    // The test is on the first four characters: "http" alone qualifies, "htt" is too short, and
    // "http" later in an address does not count.
    const struct
    {
        const char* url;
        bool versioned;
    } cases[] = {
        {"http://example.test/a", true}, {"https://example.test/b", true}, {"http", true},
        {"file:///tmp/c", false},        {"htt", false},                    {"", false},
        {"ftp://example.test/http", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        WWW::WWWHeaders headers = {{"X-Corva-Version", "mine"}, {"Accept", "*/*"}};
        // A length of 12 is passed with no post data, so the -1 expected below shows that the
        // length was replaced.
        WWW* www = CreateWWWRequest(c.url, nullptr, 12, headers, true, false, 0, 0);
        ASSERT_NE(www, nullptr);
        EXPECT_EQ(www->GetReferenceCount(), 1);
        EXPECT_EQ(g_ReceivedHeaders.at("Accept"), "*/*");
        // The engine's value is written after the script's headers are copied, so it replaces
        // "mine" for web addresses; other addresses keep the script's value.
        EXPECT_EQ(g_ReceivedHeaders.at("X-Corva-Version"), c.versioned ? "4.5.5p5" : "mine");
        EXPECT_EQ(g_PostLength, -1) << "no post data: length -1";
        www->Release();
    }

    // Script headers that could split into extra header lines are refused, each named in the log.
    const char post[] = "a=1";
    // Four of these five are refused, two for their name and two for their value. The strings with
    // a NUL are built with an explicit length, since a plain literal would end at the NUL.
    WWW::WWWHeaders headers = {{"X-Injected\r\nEvil", "1"},
                               {"X-Value", "line\nbreak"},
                               {std::string("X-Nul\0", 6), "v"},
                               {"X-Nul-Value", std::string("a\0b", 3)},
                               {"X-Fine", "ok"}};
    WWW* www = CreateWWWRequest("http://example.test/post", post, 3, headers, false, false, 0, 0);
    ASSERT_NE(www, nullptr);
    EXPECT_EQ(g_PostLength, 3);
    // The one accepted script header plus the version header added by the engine.
    EXPECT_EQ(g_ReceivedHeaders.size(), 2u);
    EXPECT_EQ(g_ReceivedHeaders.count("X-Fine"), 1u);
    EXPECT_EQ(g_ReceivedHeaders.count("X-Corva-Version"), 1u);
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 4u);
    // Names as the log must show them, with line breaks and NUL as visible escapes, so that a
    // refused name can't break up the log line.
    const char* names[] = {"X-Injected\\r\\nEvil", "X-Nul-Value", "X-Nul\\0", "X-Value"};
    for (const char* name : names)
    {
        bool found = false;
        // The quotes around the name make sure that a whole name matches, not part of a longer
        // one.
        for (const std::string& line : lines)
            found = found || line.find(std::string("'") + name + "'") != std::string::npos;
        EXPECT_TRUE(found) << name;
    }
    www->Release();
    // The factory is process-wide, so it must not stay installed for later tests.
    SetWWWRequestFactory(nullptr);
}

double g_Now = 0.0;
double FakeClock()
{
    return g_Now;
}

// The start time is 10.0 throughout. At 10.5, 1000 units in 0.5 s give a rate of 2000, and the
// 3000 left take 1.5 s. At 10.05 the elapsed time is raised to 0.1 s, so the rate is 10000 and the
// answer 0.3 s. With 0 of 0 the check for nothing left comes first, which gives 0 and not
// infinity.
TEST_F(WWWTest, EstimateTimeLeftOnTheFakeClock)
{
    SetTimeSinceStartupSource(&FakeClock);
    const struct
    {
        double now;
        int received, total;
        double expected;
    } cases[] = {
        {10.5, 1000, 4000, 1.5},
        {10.05, 1000, 4000, 0.3},  // within the first 0.1 s the elapsed time counts as 0.1 s
        {10.0, 1000, 4000, 0.3},
        {9.0, 1000, 4000, 0.3},  // a clock behind the start counts as 0.1 s too
        {12.0, 4000, 4000, 0.0},
        {12.0, 5000, 4000, 0.0},
        {12.0, 0, 0, 0.0},
        {12.0, 0, 4000, std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases)
    {
        g_Now = c.now;
        const double result = WWW::EstimateTimeLeft(c.received, c.total, 10.0);
        EXPECT_FALSE(std::isnan(result));
        // Infinity gets its own branch because the difference of two infinities is NaN, which no
        // tolerance accepts.
        if (std::isinf(c.expected))
            EXPECT_TRUE(std::isinf(result) && result > 0) << c.received;
        else
            EXPECT_NEAR(result, c.expected, 1e-9) << c.now << " " << c.received << "/" << c.total;
    }
    SetTimeSinceStartupSource(nullptr);
}

TEST_F(WWWTest, RetainAndReleaseFromTwoThreadsDeleteOnce)
{
    for (int round = 0; round < 20; ++round)
    {
        g_Deleted = 0;
        auto* www = new TestWWW("http://example.test/");
        // Together with the creator's reference this makes two, one for each thread to give up.
        www->Retain();
        auto work = [www] {
            // Every pass takes a reference before dropping one, so a thread's own reference keeps
            // the request alive until the release after the loop.
            for (int i = 0; i < 20000; ++i)
            {
                www->Retain();
                www->Release();
            }
            www->Release();
        };
        std::thread a(work), b(work);
        a.join();
        b.join();
        // Read after both joins. A lost update of the count would show as 0 or as a second
        // deletion.
        EXPECT_EQ(g_Deleted, 1);
    }
}

TEST_F(WWWTest, WaitWithoutADelayedCallManagerEndsAtOnce)
{
    ASSERT_EQ(GetDelayedCallManagerPtr(), nullptr);
    CoreTesting::LogCapture log;
    static int cleanups = 0;
    cleanups = 0;
    auto* www = new TestWWW("http://example.test/");
    // The wait can't be queued, yet the cleanup must still run once so that the user data is not
    // leaked. The lambda captures nothing and reaches the counter through the user data pointer.
    WaitForWWW(
        www, [](Object*, void*) { FAIL() << "no callback without a wait"; }, nullptr, &cleanups,
        [](void* data) { ++*static_cast<int*>(data); });
    EXPECT_EQ(cleanups, 1);
    // The failed wait leaves no reference of its own behind.
    EXPECT_EQ(www->GetReferenceCount(), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    www->Release();
}

// Waits of coroutines on requests, run through the delayed-call passes of real frames.
class WaitForWWWTest : public WWWTest
{
protected:
    // Builds the smallest world a wait needs: a fake clock, time and delayed-call managers in
    // their global slots, and an active behaviour to own the wait. The callback counters are
    // static and must be reset for each test.
    void SetUp() override
    {
        WWWTest::SetUp();
        BehaviourTesting::EnsureBehaviourClasses();
        g_Now = 50.0;
        SetTimeSinceStartupSource(&FakeClock);
        time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::ClassID));
        calls = static_cast<DelayedCallManager*>(CreateGameManagerFromCode(DelayedCallManager::ClassID));
        SetGlobalManager(kTimeManagerSlot, time);
        SetGlobalManager(kDelayedCallManagerSlot, calls);
        holder = &GameObjectTesting::MakeGameObject("waiter");
        behaviour = &BehaviourTesting::AddTestBehaviour(*holder, "w", 0, true);
        s_Callbacks = 0;
        s_Cleanups = 0;
    }
    void TearDown() override
    {
        // Null when the test has already destroyed the object itself. It goes before the managers,
        // so its destruction still finds them in place.
        if (holder)
            BehaviourTesting::DestroyWithDeactivation(*holder);
        DestroySingleObject(calls);
        DestroySingleObject(time);
        SetGlobalManager(kTimeManagerSlot, nullptr);
        SetGlobalManager(kDelayedCallManagerSlot, nullptr);
        SetTimeSinceStartupSource(nullptr);
    }
    // Plays one frame: the clock moves 0.02 s and the time manager picks that up before the
    // delayed calls run, so the calls see the new time.
    void Frame()
    {
        g_Now += 0.02;
        time->Update();
        calls->Update(4);
        calls->Update(2);
        calls->Update(2);
        calls->Update(32);
    }

    // Static, because the wait takes a plain function pointer; results therefore go to static
    // counters. The address of the callback counter serves as user data, which proves that the
    // pointer comes through unchanged.
    static void Resume(Object* object, void* userData)
    {
        ++s_Callbacks;
        EXPECT_EQ(userData, &s_Callbacks);
        EXPECT_NE(object, nullptr);
    }
    static void Cleanup(void* userData)
    {
        EXPECT_EQ(userData, &s_Callbacks);
        ++s_Cleanups;
    }

    static int s_Callbacks;
    static int s_Cleanups;
    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    Corva::GameObject* holder = nullptr;
    BehaviourTesting::TestBehaviour* behaviour = nullptr;
};
int WaitForWWWTest::s_Callbacks = 0;
int WaitForWWWTest::s_Cleanups = 0;

TEST_F(WaitForWWWTest, CallsBackOnceWhenDone)
{
    auto* www = new TestWWW("http://example.test/");
    WaitForWWW(www, &Resume, behaviour, &s_Callbacks, &Cleanup);
    // One reference belongs to the test and one to the wait, which keeps the request alive while
    // it is queued.
    EXPECT_EQ(www->GetReferenceCount(), 2);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(s_Callbacks, 0);
    // The call stays queued through frames in which the request is not done.
    EXPECT_EQ(calls->GetCallCount(), 1u);
    const char bytes[] = "plain";
    // The length leaves out the literal's terminating zero. These bytes are no signature prefix,
    // so no stream is attached and the request is done when the transfer is.
    www->Arrive(reinterpret_cast<const uint8_t*>(bytes), 5);
    www->Finish();
    Frame();
    EXPECT_EQ(s_Callbacks, 1);
    EXPECT_EQ(s_Cleanups, 1);
    EXPECT_EQ(www->GetReferenceCount(), 1) << "the wait's reference is released once";
    EXPECT_EQ(calls->GetCallCount(), 0u);
    // One more frame shows that the finished call does not run again.
    Frame();
    EXPECT_EQ(s_Callbacks, 1);
    www->Release();
    EXPECT_EQ(g_Deleted, 1);
}

// The owner dies while the wait is pending and the request finishes afterwards. The callback must
// not run on a destroyed object, but the cleanup and the release of the wait's reference must
// still happen, once each.
TEST_F(WaitForWWWTest, DestroyedBehaviourDropsTheWait)
{
    auto* www = new TestWWW("http://example.test/");
    WaitForWWW(www, &Resume, behaviour, &s_Callbacks, &Cleanup);
    Frame();
    BehaviourTesting::DestroyWithDeactivation(*holder);
    // Keeps TearDown from destroying the same object a second time.
    holder = nullptr;
    www->Finish();
    Frame();
    Frame();
    EXPECT_EQ(s_Callbacks, 0) << "never calls back";
    EXPECT_EQ(s_Cleanups, 1);
    EXPECT_EQ(www->GetReferenceCount(), 1);
    EXPECT_EQ(calls->GetCallCount(), 0u);
    www->Release();
    EXPECT_EQ(g_Deleted, 1);
}
} // namespace
