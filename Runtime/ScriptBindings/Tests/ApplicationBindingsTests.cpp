// The Application, Animator, LayerMask and SystemInfo internal calls from C#.
#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>
#include <zlib.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Files/ApplicationFolders.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/AsyncOperation.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Managers/UserAuthorizationManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Player/Screenshot/ScreenshotCapture.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/ScriptBindings/ShellServices.h"
#include "Runtime/ScriptBindings/Tests/BindingsTestSupport.h"

namespace
{
using namespace BindingsTesting;

// Answers fixed, recognisable values, so a test can tell that a result came through the shell, and
// keeps the opened URLs in call order.
class RecordingShell : public ShellServices
{
public:
    void OpenURL(const std::string& url) override { opened.push_back(url); }
    int GetSystemLanguage() override { return 10; }
    int GetInternetReachability() override { return 2; }
    std::string GetOperatingSystemDescription() override { return "TestOS 7.1"; }
    std::string GetDeviceName() override { return "bench phone"; }
    std::string GetDeviceModel() override { return "Model9,1"; }
    // The interface's contract is to end the process; counting instead lets the test binary go on.
    void CrashOnUnhandledException() override { ++crashes; }

    std::vector<std::string> opened;
    int crashes = 0;
};

// One shell serves the whole test process and is installed again on each call. Its static lifetime
// keeps the unowned pointer valid after a test ends. The opened list is not cleared between calls.
RecordingShell& Shell()
{
    static RecordingShell shell;
    SetShellServices(&shell);
    return shell;
}

// A null array gives an empty vector, so a size check in the caller reports it. Elements go
// through Text, which turns a null string into "<null>".
std::vector<std::string> Strings(MonoObject* array)
{
    std::vector<std::string> out;
    if (!array)
        return out;
    for (int i = 0; i < ScriptingArrayLength((MonoArray*)array); ++i)
        out.push_back(Text(ScriptingArrayGetObject((MonoArray*)array, i)));
    return out;
}

// Returns the manager already in the slot, with whatever state earlier tests left in it, or makes
// one with default settings. The caller must pair T with that type's own slot, because the cast is
// unchecked.
template <class T>
T& InstallManager(int slot)
{
    if (GameManager* existing = GetGlobalManagerIfExists(slot))
        return *static_cast<T*>(existing);
    T* manager = static_cast<T*>(Object::Produce(T::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    // Defaults are set before the slot is filled, so code that finds the manager through its slot
    // sees initialised settings.
    manager->ResetToDefaults();
    SetGlobalManager(slot, manager);
    return *manager;
}

TEST(ApplicationCalls, ConstantAnswersAndShellAnswers)
{
    // The shell has to be installed before the probe runs; otherwise the language, reachability
    // and device entries would be neutral values.
    Shell();
    InstallManager<BuildSettings>(kBuildSettingsSlot);
    const std::vector<std::string> got = Strings(Call("ApplicationProbe", "Constants"));
    // The order is that of the probe's array and of the names below. All answers arrive as text,
    // so the version numbers are compared in decimal: 0x0455A005 is expected as "72720389".
    const std::string expected[] = {"True", "False", "False", "8", "False", "4.5.5p5", "False", "", "0", "1", "", "",
                                    GetDataFolder(), GetStreamingAssetsFolder(), GetPersistentDataPath(),
                                    GetCachesFolderPath(), "10", "2", "TestOS 7.1", "bench phone", "Model9,1",
                                    // Eight 4-bit fields: 4.5.5p5 is 0, 4, 5, 5, 10 (patch), 0, 0, 5;
                                    // the build's "1.6.0" is 0, 1, 6, 0, 8 (final), 0, 0, 0.
                                    std::to_string(0x0455A005), std::to_string(0x01608000)};
    // A fatal check, because the loop below uses the size of the result to index both fixed
    // arrays.
    ASSERT_EQ(got.size(), sizeof expected / sizeof expected[0]);
    const char* names[] = {"isPlaying", "isEditor", "isWebPlayer", "platform", "runInBackground", "corvaVersion",
                           "webSecurityEnabled", "webSecurityHostUrl", "streamedBytes", "progress by name",
                           "srcValue", "absoluteURL", "dataPath", "streamingAssetsPath", "persistentDataPath",
                           "temporaryCachePath", "systemLanguage", "internetReachability", "operatingSystem",
                           "deviceName", "deviceModel", "numeric version", "build version"};
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], expected[i]) << names[i];

    MonoString* url = String("https://example.test/page?a=1");
    Call("ApplicationProbe", "Open", {url});
    // Shell() returns the same object each time, so a count of one shows that this call opened the
    // URL exactly once.
    ASSERT_EQ(Shell().opened.size(), 1u);
    EXPECT_EQ(Shell().opened[0], "https://example.test/page?a=1");
}

TEST(ApplicationCalls, CaptureScreenshotRecordsTheRequestForTheNextPresent)
{
    // The writer's PNG and the capture itself are the screenshot module's; here the script's
    // request reaches it with the Documents folder and the limited factor.
    const std::pair<int, int> factors[] = {{20, 16}, {-1, 0}, {2, 2}};
    // The factor is limited before it is stored: 20 is kept as 16 and -1 as 0, while 2 passes
    // through unchanged.
    for (const auto& [asked, kept] : factors)
    {
        // Value-type arguments are handed to the runtime by address, and the argument list takes
        // non-const pointers, so each value needs a writable local copy.
        int factor = asked;
        Call("ApplicationProbe", "Shoot", {String("shots/one.png"), &factor});
        // Nothing here takes the request between passes, so from the second pass on it is the
        // factor, not this flag, that shows the new request arrived.
        ASSERT_TRUE(IsScreenshotPending());
        EXPECT_EQ(GetPendingScreenshotPath(), GetPersistentDataPath() + "/shots/one.png");
        EXPECT_EQ(GetPendingScreenshotSuperSize(), kept) << asked;
    }
    // The request for shots/one.png is still pending here, so finding two.png afterwards proves
    // that a new request overwrites the old one instead of being refused or queued behind it.
    int factor = 0;
    Call("ApplicationProbe", "Shoot", {String("two.png"), &factor});
    EXPECT_EQ(GetPendingScreenshotPath(), GetPersistentDataPath() + "/two.png") << "the later request replaces";
}

TEST(ApplicationCalls, LevelQueriesOverTheBuildSettingsList)
{
    BuildSettings& settings = InstallManager<BuildSettings>(kBuildSettingsSlot);
    settings.levels = {"Assets/Scenes/Menu.corva", "Assets/Scenes/Arcade Hall.corva"};
    EXPECT_EQ(Int(Call("ApplicationProbe", "LevelCount")), 2);
    struct Case
    {
        int index;
        float progress;
        bool canLoad;
    };
    // With two levels, only indices 0 and 1 are valid. The values just outside, -1 and 2, and the
    // distant 1000 must answer zero progress and false.
    const Case cases[] = {{-1, 0.0f, false}, {0, 1.0f, true}, {1, 1.0f, true}, {2, 0.0f, false}, {1000, 0.0f, false}};
    for (const Case& c : cases)
    {
        int index = c.index;
        EXPECT_EQ(Float(Call("ApplicationProbe", "Progress", {&index})), c.progress) << c.index;
        EXPECT_EQ(Bool(Call("ApplicationProbe", "CanLoad", {&index})), c.canLoad) << c.index;
    }
    // A name is matched against the level's file name without folder or extension, ignoring case:
    // "menu" finds Assets/Scenes/Menu.corva. The whole name must match, so "Arcade" does not find
    // "Arcade Hall".
    const std::pair<const char*, bool> names[] = {{"menu", true}, {"ARCADE HALL", true}, {"Arcade", false}, {"", false}};
    for (const auto& name : names)
    {
        MonoString* text = String(name.first);
        EXPECT_EQ(Bool(Call("ApplicationProbe", "CanLoadByName", {text})), name.second) << name.first;
    }
    // The manager stays in its slot after the test, so the list is emptied for whichever test
    // picks it up next.
    settings.levels.clear();
}

TEST(ApplicationCalls, BackgroundLoadingPriorityIsThePreloadManagers)
{
    // Passing -1 makes the probe read without setting: after 4 has been set, a call with -1 must
    // still answer 4.
    int read = -1;
    for (int priority : {0, 1, 2, 4})
    {
        int set = priority;
        EXPECT_EQ(Int(Call("ApplicationProbe", "Priority", {&set})), priority);
        // Looks at the native manager directly, so a binding that merely remembered the value on
        // its own side would fail.
        EXPECT_EQ(GetPreloadManager().GetThreadPriority(), priority);
        EXPECT_EQ(Int(Call("ApplicationProbe", "Priority", {&read})), priority);
    }
    // The preload manager outlives the test, so the priority is put back to 2 instead of staying
    // at the loop's last value, 4.
    int normal = 2;
    Call("ApplicationProbe", "Priority", {&normal});
}

TEST(ApplicationCalls, QuitThenCancelInOneFrameLeavesTheFlagClear)
{
    InputManager& input = InstallManager<InputManager>(kInputManagerSlot);
    // A managed bool is one byte wide, so flags are passed as the address of an unsigned char, not
    // of an int.
    unsigned char cancel = 0;
    Call("ApplicationProbe", "QuitThenCancel", {&cancel});
    EXPECT_TRUE(input.ShouldQuit());
    // The quit flag is still set from the first call and the probe sets it again, so finding it
    // clear afterwards can only be the work of the cancel.
    cancel = 1;
    Call("ApplicationProbe", "QuitThenCancel", {&cancel});
    EXPECT_FALSE(input.ShouldQuit());
}

// Modes 0 and 2 end the process and are therefore run in child processes by
// CommitSuicideTests.cpp. Mode 3 goes first here, while the captured log is still empty, so that
// its silence can be checked.
TEST(ApplicationCalls, CommitSuicideOneLogsTheFatalErrorAndThreeDoesNothing)
{
    MonoTesting::ClearCaptured();
    int mode = 3;
    Call("ApplicationProbe", "Suicide", {&mode});
    EXPECT_TRUE(MonoTesting::LogEntries().empty());
    mode = 1;
    Call("ApplicationProbe", "Suicide", {&mode});
    ASSERT_EQ(MonoTesting::LogEntries().size(), 1u);
    EXPECT_EQ(MonoTesting::LogEntries()[0].message, "Intentionally caused fatal error");
    EXPECT_EQ(MonoTesting::LogEntries()[0].modeFlags, 0x8011);
}

TEST(ApplicationCalls, ExternalCallLogsTheScriptTextAsAnArgument)
{
    MonoTesting::ClearCaptured();
    // The text holds printf conversions on purpose. It must come back character for character,
    // which it would not if it were used as the format string itself, where %s and %n would look
    // for arguments that do not exist.
    MonoString* text = String("alert('%s %n %d')");
    Call("ApplicationProbe", "External", {text});
    ASSERT_EQ(MonoTesting::LogEntries().size(), 1u);
    EXPECT_EQ(MonoTesting::LogEntries()[0].message, "External Call: alert('%s %n %d')");
    EXPECT_EQ(MonoTesting::LogEntries()[0].modeFlags, kLogModeLog);
}

TEST(ApplicationCalls, AuthorizationRequestsOnTheManager)
{
    // Asking for no permission at all counts as granted, even though the camera, asked for next,
    // does not.
    int none = 0;
    EXPECT_TRUE(Bool(Call("ApplicationProbe", "Has", {&none})));
    int camera = 1;
    EXPECT_FALSE(Bool(Call("ApplicationProbe", "Has", {&camera})));
    MonoObject* pending = Call("ApplicationProbe", "Request", {&camera});
    ASSERT_NE(pending, nullptr);
    auto* operation = static_cast<AsyncOperation*>(GetHandleObjectRecord(pending));
    ASSERT_NE(operation, nullptr);
    // The request stays open until a reply arrives, and meanwhile the manager reports the
    // requested mode, 1.
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(Int(Call("ApplicationProbe", "RequestMode")), 1);

    MonoTesting::ClearCaptured();
    // A second request during a pending one does not return null: the script gets an operation
    // that is already done, a message is logged, and the pending mode stays 1 instead of becoming
    // 2 or 3.
    int microphone = 2;
    MonoObject* second = Call("ApplicationProbe", "Request", {&microphone});
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(static_cast<AsyncOperation*>(GetHandleObjectRecord(second))->IsDone());
    EXPECT_EQ(MonoTesting::CountLog("A RequestUserAuthorization is already pending."), 1);
    EXPECT_EQ(Int(Call("ApplicationProbe", "RequestMode")), 1);

    // A refusal still completes the first operation and resets the mode to 0; it just grants
    // nothing. A script that waits on the operation must therefore ask for the permission again to
    // learn the outcome.
    unsigned char no = 0;
    Call("ApplicationProbe", "Reply", {&no});
    EXPECT_EQ(Int(Call("ApplicationProbe", "RequestMode")), 0);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(Bool(Call("ApplicationProbe", "Has", {&camera})));
}

// Reading also empties the managed list. The log tests call this once at the start to drop
// leftovers, and later calls then return just the entries forwarded since.
std::vector<std::string> TakeForwarded()
{
    return Strings(Call("ApplicationProbe", "TakeForwarded"));
}

TEST(ApplicationCalls, LogCallbackForwardsEntriesWithTheirTypesButNotItsOwn)
{
    // The first flag installs or removes the handler; the second selects the threaded variant,
    // which the next test uses.
    unsigned char on = 1, off = 0;
    TakeForwarded();
    Call("ApplicationProbe", "LogCallback", {&on, &off});
    LogEngineMessage("an error entry", 0, "", 0, kLogModeError, 0, 0);
    LogEngineMessage("a warning entry", 0, "", 0, kLogModeWarning, 0, 0);
    LogEngineMessage("a plain entry", 0, "", 0, kLogModeLog, 0, 0);
    // This text makes the C# handler log an entry of its own while it is running. That entry must
    // reach the captured log but not be forwarded, or the handler would be called from within
    // itself.
    LogEngineMessage("log from the handler please", 0, "", 0, kLogModeLog, 0, 0);
    const std::vector<std::string> forwarded = TakeForwarded();
    // Each forwarded entry is the managed log type, a colon and the message: an error arrives as
    // 0, a warning as 2 and a plain entry as 3.
    const std::vector<std::string> expected = {"0:an error entry", "2:a warning entry", "3:a plain entry",
                                               "3:log from the handler please"};
    EXPECT_EQ(forwarded, expected);
    EXPECT_GE(MonoTesting::CountLog("written by the handler"), 1);

    Call("ApplicationProbe", "LogCallback", {&off, &off});
    LogEngineMessage("after removal", 0, "", 0, kLogModeLog, 0, 0);
    EXPECT_TRUE(TakeForwarded().empty());
}

TEST(ApplicationCalls, ThreadedLogCallbackAttachesAForeignThreadAndDropsWithoutASlot)
{
    unsigned char on = 1;
    TakeForwarded();
    Call("ApplicationProbe", "LogCallback", {&on, &on});
    // A thread the runtime has never seen: attached for the call, then detached.
    std::thread writer([] { LogEngineMessage("from a foreign thread", 0, "", 0, kLogModeLog, 0, 0); });
    // Joining first makes sure the handler's call on the other thread has finished before the list
    // is read.
    writer.join();
    EXPECT_EQ(TakeForwarded(), std::vector<std::string>{"3:from a foreign thread"});

    // With all four slots held by other threads the entry is dropped, not run unattached.
    std::vector<std::thread> holders;
    std::mutex lock;
    std::condition_variable changed;
    int attached = 0;
    bool release = false;
    for (int i = 0; i < kScriptingThreadSlots; ++i)
    {
        // Each holder attaches, reports, and then sleeps with its slot still taken until release
        // is set. The lambda captures the locals by reference, so all holders must be joined
        // before the test returns.
        holders.emplace_back([&] {
            const bool ok = AttachScriptingThread(mono_get_root_domain()) != nullptr;
            std::unique_lock<std::mutex> hold(lock);
            // Only successful attachments are counted, so the main thread's wait ends only when
            // every slot is really taken. This also shows that the foreign writer above gave its
            // slot back.
            attached += ok ? 1 : 0;
            // The main thread and the holders wait on the same condition variable, so waking just
            // one waiter could wake another holder and leave the main thread asleep.
            changed.notify_all();
            changed.wait(hold, [&] { return release; });
            // The mutex is let go before detaching, so the other holders can wake and detach
            // without waiting for this one. Detaching must happen on the thread that attached.
            hold.unlock();
            if (ok)
                DetachScriptingThread();
        });
    }
    {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return attached == kScriptingThreadSlots; });
    }
    // This thread has to log and finish while all the slots are held; releasing them any earlier
    // would let it attach and be forwarded.
    std::thread dropped([] { LogEngineMessage("no slot for this one", 0, "", 0, kLogModeLog, 0, 0); });
    dropped.join();
    {
        std::lock_guard<std::mutex> hold(lock);
        // Set under the mutex, so a holder cannot check the flag, miss the change and then sleep
        // through the notification.
        release = true;
    }
    changed.notify_all();
    for (std::thread& holder : holders)
        holder.join();
    // Checked after the slots are free again, so an entry that had been kept back and delivered
    // late would show as well.
    EXPECT_TRUE(TakeForwarded().empty());
    // Removes the handler so that entries logged by later tests are not forwarded.
    unsigned char off = 0;
    Call("ApplicationProbe", "LogCallback", {&off, &off});
}

TEST(SmallClassCalls, StringToHashIsTheCrc32OfTheUtf8Bytes)
{
    // The names cover UTF-8 sequences of one to four bytes. The emoji takes four, but a managed
    // string holds it as two UTF-16 units, so hashing those units or converting them one by one
    // would give another value.
    const char* names[] = {"Base Layer.Idle", "Speed", "a", "Grüße", "走る", "emoji \xF0\x9F\x8E\xAE"};
    for (const char* name : names)
    {
        MonoString* text = String(name);
        // zlib's call with a null buffer returns the starting checksum. uLong may be 64 bits wide
        // and the script's result is a signed int, so both sides are cut to 32 unsigned bits
        // before comparing.
        const uLong expected = crc32(crc32(0L, Z_NULL, 0), (const Bytef*)name, (uInt)std::strlen(name));
        EXPECT_EQ((uint32_t)Int(Call("ApplicationProbe", "Hash", {text})), (uint32_t)expected) << name;
    }
    // An ASCII name keeps the bytes after a NUL; a non-ASCII one stops at it.
    const char ascii[] = "ab\0cd";
    // The length is given explicitly because String() stops at the first NUL. All five bytes,
    // "ab", the NUL and "cd", must enter the hash.
    MonoString* withNul = mono_string_new_len(mono_domain_get(), ascii, 5);
    EXPECT_EQ((uint32_t)Int(Call("ApplicationProbe", "Hash", {withNul})),
              (uint32_t)crc32(crc32(0L, Z_NULL, 0), (const Bytef*)ascii, 5));
    const char wide[] = "\xC3\xA9\0cd";
    // Again five bytes, but é takes the first two and makes the string non-ASCII, so the expected
    // checksum covers those two bytes alone.
    MonoString* wideNul = mono_string_new_len(mono_domain_get(), wide, 5);
    EXPECT_EQ((uint32_t)Int(Call("ApplicationProbe", "Hash", {wideNul})),
              (uint32_t)crc32(crc32(0L, Z_NULL, 0), (const Bytef*)wide, 2));
    // An empty name and a null one both hash to 0, the checksum of no bytes.
    MonoString* empty = String("");
    EXPECT_EQ(Int(Call("ApplicationProbe", "Hash", {empty})), 0);
    EXPECT_EQ(Int(Call("ApplicationProbe", "Hash", {nullptr})), 0);
}

TEST(SmallClassCalls, NameToLayerFindsNamedLayersAndAnswersMinusOne)
{
    TagManager::RegisterLayer(9, "Cabinet Glass");
    TagManager::RegisterLayer(31, "Last");
    // Unlike level names, layer names are matched with their case: "cabinet glass" does not find
    // layer 9. An unknown name answers -1, which cannot be mistaken for a layer index.
    const std::pair<const char*, int> cases[] = {{"Cabinet Glass", 9}, {"Last", 31}, {"cabinet glass", -1},
                                                 {"No Such Layer", -1}};
    for (const auto& c : cases)
    {
        MonoString* text = String(c.first);
        EXPECT_EQ(Int(Call("ApplicationProbe", "Layer", {text})), c.second) << c.first;
    }
}
} // namespace
