// The WWW, AsyncOperation, TextAsset and unhandled-exception internal calls from C#, against a
// test implementation of the web request.
#include <gtest/gtest.h>
#include <png.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/Managers/AsyncOperation.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/TextAsset.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Player/WebRequest/WWW.h"
#include "Runtime/Mono/MainThreadReleaseQueue.h"
#include "Runtime/ScriptBindings/ShellServices.h"
#include "Runtime/ScriptBindings/Tests/BindingsTestSupport.h"

namespace
{
using namespace BindingsTesting;

// The texture classes must be known before the host initialises the class registry.
const bool g_TextureClassesRegistered = (RegisterTextureClasses(), true);

// These counters are atomic because a request's destructor could run on another thread, such as
// the finaliser's. They are shared by the tests, so a test resets the ones it checks before it
// starts.
std::atomic<int> g_Deleted{0};
std::atomic<int> g_DeletedOffMain{0};
// Requests of earlier tests that were never destroyed may be collected meanwhile; these are the
// dropped test's own.
const char kDroppedUrl[] = "http://example.test/dropped";
std::atomic<int> g_DroppedDeleted{0};
// Set during static initialisation, on the thread that loads the test program, and later compared
// with the thread that runs a destructor.
const std::thread::id g_MainThread = std::this_thread::get_id();
std::atomic<int> g_Cancelled{0};
// Headers and post length of the latest factory call. The next request overwrites them, so a test
// must check them right after making its own.
WWW::WWWHeaders g_Headers;
int g_PostLength = 0;

// Downloads nothing: a test plays the network by filling m_Data and setting done by hand, and the
// overrides answer from those fields at once.
class TestWWW final : public WWW
{
public:
    explicit TestWWW(std::string url) : WWW(false, 0, 0), m_Url(std::move(url)) {}
    ~TestWWW() override
    {
        ++g_Deleted;
        if (m_Url == kDroppedUrl)
            ++g_DroppedDeleted;
        if (std::this_thread::get_id() != g_MainThread)
            ++g_DeletedOffMain;
    }
    // An empty body answers a null pointer with size 0, so the bytes query has to cope with null;
    // the partial variant returns the string's own pointer even then.
    const uint8_t* GetData() override { return m_Data.empty() ? nullptr : (const uint8_t*)m_Data.data(); }
    const uint8_t* GetPartialData() const override { return (const uint8_t*)m_Data.data(); }
    size_t GetSize() override { return m_Data.size(); }
    size_t GetPartialSize() const override { return m_Data.size(); }
    double GetETA() const override { return 0.0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    // Counts the call and leaves done as it was, so tests can tell cancelling apart from
    // releasing.
    void Cancel() override { ++g_Cancelled; }
    float GetProgress() const override { return 0.0f; }
    float GetUploadProgress() const override { return 0.0f; }
    const char* GetUrl() const override { return m_Url.c_str(); }
    bool IsDataReady() const override { return done; }
    void StopWebStreamThread() override {}
    int GetType() const override { return type; }
    int GetSecurityPolicy() const override { return policy; }
    bool IsDownloadingDone() const override { return done; }

    std::string m_Data;
    bool done = false;
    // 2 marks a cached request, whose texture getter logs an error and answers null.
    int type = 1;
    // 0 makes textures decoded from this request unreadable.
    int policy = 1;

private:
    std::string m_Url;
};

// The new request starts with one reference, which passes to the managed handle: a single destroy
// from C# is enough to delete it. Headers and post length are recorded for the test; the unnamed
// parameters are ignored.
WWW* Factory(const char* url, const void*, int postLength, const WWW::WWWHeaders& headers, bool, int, uint32_t)
{
    g_Headers = headers;
    g_PostLength = postLength;
    return new TestWWW(url);
}

MonoArray* StringArray(const std::vector<const char*>& items)
{
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_string_class(), items.size());
    for (size_t i = 0; i < items.size(); ++i)
        ScriptingArraySetObject(array, (int)i, (MonoObject*)String(items[i]));
    return array;
}

// Installs the factory on each call, so no test depends on an earlier one having done it. It is
// also what makes the casts from the handle's record to TestWWW valid. Null for post or headers
// means that the script passed none.
MonoObject* MakeRequest(const char* url, MonoArray* post, MonoArray* headers)
{
    SetWWWRequestFactory(&Factory);
    MonoString* text = String(url);
    return Call("WebProbe", "Make", {text, post, headers});
}

// Answers come as text: "True" or "False", bytes as count and hex such as "3:01-00-FF", "<null>"
// for a null reference, "done" after a destroy, and "Type:message" for an exception.
std::string Query(MonoObject* request, const char* what)
{
    MonoString* name = String(what);
    return Text(Call("WebProbe", "Query", {request, name}));
}

TEST(WWWCalls, HeaderArraysPairUpWithoutReadingPastTheEnd)
{
    struct Case
    {
        std::vector<const char*> headers;
        // Passes a null array, which must give the same empty result as having no complete pair.
        bool null;
        WWW::WWWHeaders expected;
    };
    // The array alternates names and values. A last name without a value is dropped, a repeated
    // name keeps its later value, and a null entry becomes an empty string whether it stands for a
    // name or a value.
    const Case cases[] = {
        {{}, true, {}},
        {{"A", "1", "Lonely"}, false, {{"A", "1"}}},
        {{"A", "1", "A", "2"}, false, {{"A", "2"}}},
        {{"A", nullptr, nullptr, "v"}, false, {{"A", ""}, {"", "v"}}},
        {{"Only"}, false, {}},
    };
    for (const Case& c : cases)
    {
        // The ftp scheme keeps the version header out, so the recorded headers are exactly those
        // of the case.
        MonoObject* request = MakeRequest("ftp://example.test/file", nullptr, c.null ? nullptr : StringArray(c.headers));
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(g_Headers, c.expected) << c.headers.size();
        // -1 stands for no post data at all.
        EXPECT_EQ(g_PostLength, -1);
        // Destroyed here, so that these requests are not left for the collector to find during a
        // later test.
        Query(request, "destroy");
    }
    // http and https URLs get the engine version header on top (the first four characters count).
    MakeRequest("https://example.test/", nullptr, StringArray({"X", "y"}));
    EXPECT_EQ(g_Headers, (WWW::WWWHeaders{{"X", "y"}, {"X-Corva-Version", "4.5.5p5"}}));
}

TEST(WWWCalls, QueriesBytesAndDisposal)
{
    g_Deleted = 0;
    g_Cancelled = 0;
    MonoArray* post = mono_array_new(mono_domain_get(), mono_get_byte_class(), 3);
    MonoObject* request = MakeRequest("http://example.test/data", post, nullptr);
    EXPECT_EQ(g_PostLength, 3);
    // A borrowed pointer: the handle holds the reference, so www must not be touched once the
    // request is destroyed below.
    auto* www = static_cast<TestWWW*>(GetHandleObjectRecord(request));
    ASSERT_NE(www, nullptr);
    EXPECT_EQ(Query(request, "url"), "http://example.test/data");
    EXPECT_EQ(Query(request, "isDone"), "False");
    EXPECT_EQ(Query(request, "bytes"), "0:");
    EXPECT_EQ(Query(request, "error"), "<null>");
    EXPECT_EQ(Query(request, "audio"), "<null>");
    // The explicit length keeps the zero byte and what follows it; built from the bare literal,
    // the string would end after the first byte.
    www->m_Data = std::string("\x01\x00\xFF", 3);
    www->done = true;
    EXPECT_EQ(Query(request, "isDone"), "True");
    EXPECT_EQ(Query(request, "bytes"), "3:01-00-FF");
    www->SetError("404 Not Found");
    EXPECT_EQ(Query(request, "error"), "404 Not Found");

    // A done request is not cancelled; the handle's reference goes, and the second call does nothing.
    EXPECT_EQ(Query(request, "destroy"), "done");
    EXPECT_EQ(g_Cancelled, 0);
    EXPECT_EQ(g_Deleted, 1);
    // Disposing twice is allowed and silent, in contrast to the getters below, which raise once
    // the request is gone.
    EXPECT_EQ(Query(request, "destroy"), "done");
    EXPECT_EQ(g_Deleted, 1);
    for (const char* member : {"isDone", "url", "error", "headers", "bytes"})
        EXPECT_EQ(Query(request, member), "NullReferenceException:WWW class has already been disposed.") << member;

    // A request not done yet is cancelled first when asked to.
    MonoObject* pending = MakeRequest("http://example.test/slow", nullptr, nullptr);
    EXPECT_EQ(Query(pending, "destroy"), "done");
    EXPECT_EQ(g_Cancelled, 1);
    MonoObject* quiet = MakeRequest("http://example.test/slow", nullptr, nullptr);
    EXPECT_EQ(Query(quiet, "destroyNoCancel"), "done");
    // The request is still released, but Cancel is not called, so this count stays at 1 while the
    // deletions reach 3: the first request, the cancelled one and this one.
    EXPECT_EQ(g_Cancelled, 1);
    EXPECT_EQ(g_Deleted, 3);
}

// Requests a script dropped: the finaliser thread only asks for the release, which the main thread
// carries out once per request, without cancelling the download.
TEST(WWWCalls, ADroppedRequestsFinaliserReleasesItOnceOnTheMainThread)
{
    // Carries out releases that earlier tests left queued before the counters are zeroed, so they
    // are not counted here.
    ProcessMainThreadReleases();
    g_DroppedDeleted = 0;
    g_DeletedOffMain = 0;
    g_Cancelled = 0;
    SetWWWRequestFactory(&Factory);
    const int count = 20;
    MonoString* url = String(kDroppedUrl);
    int dropped = count;
    // The requests are made and dropped inside the managed call, so this function never holds a
    // pointer that would keep one alive.
    Call("WebProbe", "MakeAndDrop", {url, &dropped});
    Call("WebProbe", "CollectAndFinalise");
    EXPECT_EQ(g_DroppedDeleted, 0) << "nothing is released on the finaliser thread";
    ProcessMainThreadReleases();
    // The collector scans stacks conservatively: a request or two may still look referenced.
    const int released = g_DroppedDeleted;
    EXPECT_GE(released, count - 2);
    EXPECT_LE(released, count);
    // A second collection may pick up requests that still looked referenced the first time. The
    // total can therefore grow, but a count above 20 would mean that one was released twice.
    Call("WebProbe", "CollectAndFinalise");
    ProcessMainThreadReleases();
    EXPECT_LE(g_DroppedDeleted.load(), count) << "no request is released twice";
    EXPECT_EQ(g_DeletedOffMain, 0);
    EXPECT_EQ(g_Cancelled, 0) << "a finaliser never cancels";
}

class CountingOperation final : public AsyncOperation
{
public:
    bool IsDone() override { return true; }
    float GetProgress() override { return 1.0f; }
    ~CountingOperation() override { ++deleted; }
    static int deleted;
};
int CountingOperation::deleted = 0;

// Takes no extra reference: the one the operation was created with passes to the managed object,
// and a single destroy from C# gives it up.
MonoObject* WrapOperation(AsyncOperation* operation)
{
    MonoObject* managed = ScriptingObjectNew(GetScriptingManagerIfExists()->GetCommonClasses().asyncOperation);
    SetHandleObjectRecord(managed, operation);
    return managed;
}

TEST(AsyncOperationCalls, InternalDestroyReleasesOnceAndClearsTheField)
{
    CountingOperation::deleted = 0;
    auto* operation = new CountingOperation();
    operation->Retain(); // the test's own reference, to watch the count
    MonoObject* managed = WrapOperation(operation);
    EXPECT_EQ(Text(Call("WebProbe", "Destroy", {managed})), "done");
    // Creation and the Retain above make two references, and the destroy drops one. The operation
    // is still alive here, so its count can be read without touching freed memory.
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    EXPECT_EQ(GetHandleObjectRecord(managed), nullptr);
    // The first destroy cleared the field, so the second finds no operation and raises instead of
    // releasing again. Otherwise the count would reach 0 and the test's own reference would
    // dangle.
    EXPECT_EQ(Text(Call("WebProbe", "Destroy", {managed})), "NullReferenceException:GetRef");
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    operation->Release();
    EXPECT_EQ(CountingOperation::deleted, 1);
}

TEST(AsyncOperationCalls, AReleaseFromAnotherThreadWaitsForTheMainThread)
{
    CountingOperation::deleted = 0;
    MonoObject* managed = WrapOperation(new CountingOperation());
    Call("WebProbe", "DestroyOnAnotherThread", {managed});
    // The managed call has returned, but the release is still queued; the operation is deleted
    // when the main thread processes the queue.
    EXPECT_EQ(CountingOperation::deleted, 0);
    ProcessMainThreadReleases();
    EXPECT_EQ(CountingOperation::deleted, 1);
}

TEST(TextAssetCalls, BytesKeepNulsAndTextStopsAtTheFirst)
{
    auto* asset = static_cast<TextAsset*>(CorvaProduceObject<TextAsset, false>(kMemBaseObject, kCreateAndRegister));
    ASSERT_NE(asset, nullptr);
    AssignRuntimeInstanceID(*asset);
    // Length 5 is given explicitly, so the string holds "ab", a zero byte and "cd". The managed
    // text ends at the zero and reads "ab", while the bytes keep all five.
    asset->AssignScript(std::string("ab\0cd", 5));
    EXPECT_EQ(Text(Call("WebProbe", "Text", {Wrap(asset)})), "ab|5:61-62-00-63-64");
    asset->AssignScript("");
    EXPECT_EQ(Text(Call("WebProbe", "Text", {Wrap(asset)})), "|0:");
    // Wrapped before the asset is destroyed, so that the call below reaches a managed object whose
    // engine side is gone.
    MonoObject* wrapper = Wrap(asset);
    DestroyObjectChecked(asset, true);
    EXPECT_EQ(Text(Call("WebProbe", "Text", {wrapper})), "NullReferenceException:");
}

// The other services return empty or zero answers, since these tests look at nothing but the crash
// entry.
class CrashShell : public ShellServices
{
public:
    void OpenURL(const std::string&) override {}
    int GetSystemLanguage() override { return 0; }
    int GetInternetReachability() override { return 0; }
    std::string GetOperatingSystemDescription() override { return {}; }
    std::string GetDeviceName() override { return {}; }
    std::string GetDeviceModel() override { return {}; }
    void CrashOnUnhandledException() override { ++crashes; }
    // Atomic, because a wrong call would come from the thread that threw.
    std::atomic<int> crashes{0};
};

TEST(UnhandledExceptionCalls, OnlyTheMainThreadReachesTheShellCrashEntry)
{
    CrashShell shell;
    ShellServices* before = GetShellServices();
    SetShellServices(&shell);
    Call("WebProbe", "UnhandledOnAnotherThread");
    EXPECT_EQ(shell.crashes, 0);
    Call("WebProbe", "Unhandled");
    EXPECT_EQ(shell.crashes, 1);
    // The shell lives on this function's stack, so the previous one has to go back before the
    // function returns, or the global pointer would dangle.
    SetShellServices(before);
}
// A 2 x 2 RGBA picture written by libpng itself: red, green / blue, half-transparent white.
std::string TwoByTwoPNG()
{
    const png_byte pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    png_image image;
    // libpng's simplified API expects a zeroed structure with the version filled in before any
    // other call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 2;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer this call just reports the size needed; the second call writes into a string
    // of that size. A row stride of 0 means tightly packed rows.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr));
    std::string bytes(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, &bytes[0], &size, 0, pixels, 0, nullptr));
    // The second call sets size to the bytes actually written, which may be fewer than were
    // reserved.
    bytes.resize(size);
    return bytes;
}

// Expects an answer such as "Texture2D 42" and looks the object up by that instance ID. An answer
// without a space, such as "null", records a failure and gives a null pointer, as does an ID that
// belongs to another type.
Texture2D* TextureOf(const std::string& answer)
{
    const size_t space = answer.find(' ');
    EXPECT_EQ(answer.substr(0, space), "Texture2D") << answer;
    return space == std::string::npos ? nullptr
                                      : dynamic_cast<Texture2D*>(FindInstanceID(std::stoi(answer.substr(space + 1))));
}

TEST(WWWCalls, GetTextureDecodesTheReceivedPictureOnceDone)
{
    MonoObject* request = MakeRequest("http://example.test/picture.png", nullptr, nullptr);
    auto* www = static_cast<TestWWW*>(GetHandleObjectRecord(request));
    ASSERT_NE(www, nullptr);
    const auto texture = [&](bool markNonReadable) {
        // The flag is passed by address as one byte, the size of a managed bool in memory.
        unsigned char flag = markNonReadable ? 1 : 0;
        return Text(Call("WebTextureProbe", "Texture", {request, &flag}));
    };

    // Not done: the placeholder picture, whatever was received so far.
    www->m_Data = TwoByTwoPNG();
    Texture2D* early = TextureOf(texture(false));
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->GetDataWidth(), 8);
    EXPECT_EQ(early->GetDataHeight(), 8);

    www->done = true;
    Texture2D* decoded = TextureOf(texture(false));
    ASSERT_NE(decoded, nullptr);
    // The placeholder must not be kept and handed out again once the data is complete.
    EXPECT_NE(decoded, early);
    ASSERT_EQ(decoded->GetDataWidth(), 2);
    ASSERT_EQ(decoded->GetDataHeight(), 2);
    EXPECT_TRUE(decoded->IsReadable());
    ColorRGBA32 pixels[4];
    ASSERT_TRUE(decoded->GetPixels32(0, pixels));
    // Rows bottom first: the picture's second row (blue, white) comes first.
    const UInt8 expected[4][4] = {{0, 0, 255, 255}, {255, 255, 255, 128}, {255, 0, 0, 255}, {0, 255, 0, 255}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(pixels[i].r, expected[i][0]) << i;
        EXPECT_EQ(pixels[i].g, expected[i][1]) << i;
        EXPECT_EQ(pixels[i].b, expected[i][2]) << i;
        EXPECT_EQ(pixels[i].a, expected[i][3]) << i;
    }
    EXPECT_FALSE(TextureOf(texture(true))->IsReadable());

    // Without a valid cross-domain policy the texture is not readable.
    www->policy = 0;
    Texture2D* foreign = TextureOf(texture(false));
    ASSERT_NE(foreign, nullptr);
    // The width of 2 shows that the picture was decoded and is not the 8 x 8 placeholder; the
    // policy takes away reading alone.
    EXPECT_EQ(foreign->GetDataWidth(), 2);
    EXPECT_FALSE(foreign->IsReadable());

    // A cached request's data belongs to its asset bundle.
    www->type = 2;
    // Drops messages captured earlier, so the count of 1 below belongs to this one call.
    MonoTesting::ClearCaptured();
    EXPECT_EQ(texture(false), "null");
    EXPECT_EQ(MonoTesting::CountLog("WWWCached data can only be accessed using the assetBundle property!"), 1);
    Query(request, "destroy");
}
} // namespace
