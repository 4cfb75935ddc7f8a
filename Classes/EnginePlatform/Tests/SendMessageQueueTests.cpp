// The native-to-script message queue against the real managed runtime: C# scripts on game objects
// receive what native callers queued, in their order, with the console lines for messages that
// reach nobody, and arguments converted to managed values with deep nesting cut off.
#include <gtest/gtest.h>

#include <mono/metadata/object.h>

#include <string>
#include <vector>

#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/SendMessageQueue.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Player/Startup/PlayerShell.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Mono/Tests/ScriptWorld.h"

namespace
{
// The name under which the scripts are loaded and also looked up; the host options and QueueClass
// have to use the same one.
const char* const kScriptsAssembly = "MessageQueueScripts.dll";

// Starts the managed runtime once for the whole test program, since gtest sets environments up
// before the first test runs.
class QueueHostEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        MonoTesting::HostOptions options;
        options.assemblyNames.push_back(kScriptsAssembly);
        options.extraAssemblies.push_back({CORVA_MESSAGE_QUEUE_SCRIPTS_DLL, kScriptsAssembly});
        // A failed start leaves SetUp here, so the script world is not built on a runtime that is
        // not there.
        ASSERT_TRUE(MonoTesting::StartHost(options));
        ScriptWorld::Ensure();
    }
};

// Registered while statics are initialised, before main runs the tests. The framework owns the
// environment from then on and deletes it.
const ::testing::Environment* const g_Environment = ::testing::AddGlobalTestEnvironment(new QueueHostEnvironment);

MonoClass* QueueClass(const char* name)
{
    MonoClass* klass = MonoTesting::Manager()->FindClassInAssembly(kScriptsAssembly, "", name);
    EXPECT_NE(klass, nullptr) << name;
    return klass;
}

// Assembles a script component by hand: a registered MonoBehaviour is attached to the object,
// given its script by instance ID and then told that loading is over. Adding two classes to one
// object gives it two receivers.
MonoBehaviour& AddQueueScript(Corva::GameObject& gameObject, const char* className)
{
    MonoScript* script = CreateMonoScriptForClass(QueueClass(className));
    EXPECT_NE(script, nullptr) << className;
    auto* behaviour =
        static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject.AddComponentRaw(*behaviour);
    behaviour->SetScript(script->GetInstanceID(), nullptr);
    behaviour->OnAfterLoad(0);
    return *behaviour;
}

// A receiver on a new active object, which records its label with what it received.
Corva::GameObject& MakeReceiver(const char* objectName, const char* label)
{
    Corva::GameObject& gameObject = ScriptWorld::MakeGameObject(objectName);
    MonoBehaviour& receiver = AddQueueScript(gameObject, "QueueReceiver");
    void* arguments[] = {CreateScriptingString(label)};
    ScriptWorld::CallOn(receiver, "SetLabel", arguments);
    return gameObject;
}

// Reading the trace also empties it, so each check sees only what arrived since the last one.
std::string TakeTrace()
{
    return ScriptingStringToStd((MonoString*)MonoTesting::CallStatic(QueueClass("MessageTrace"), "Take", nullptr));
}

std::vector<std::string> SplitTrace(const std::string& trace)
{
    // Every entry ends with ';', so "a;b;" gives "a" and "b", an empty trace gives no entries, and
    // text after the last ';' is dropped. A message text that holds a ';' itself would be split.
    std::vector<std::string> entries;
    size_t start = 0;
    for (size_t end = trace.find(';'); end != std::string::npos; end = trace.find(';', start))
    {
        entries.push_back(trace.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

void Drain()
{
    ProcessSendMessageQueue(GetSendMessageQueue());
}

class SendMessageQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Leftover messages are delivered first, as delivering them can write to both the trace
        // and the console; the two are cleared after that, in the steps below.
        Drain();
        TakeTrace();
        MonoTesting::ClearCaptured();
    }
};

// The thread gets a pointer to this record, so it has to stay in place until WaitForExit has
// returned.
struct SenderThread
{
    Thread thread;
    int index = 0;
    int count = 0;
};

void* SendMany(void* data)
{
    auto* sender = static_cast<SenderThread*>(data);
    for (int i = 0; i < sender->count; ++i)
    {
        // The text names sender and position, such as "2.17" for message 17 of thread 2. It is
        // destroyed at the end of each turn, so the queue has to have its own copy by the time
        // CorvaSendMessage returns.
        const std::string text = std::to_string(sender->index) + "." + std::to_string(i);
        CorvaSendMessage("FourThreadTarget", "Receive", text.c_str());
    }
    return nullptr;
}
} // namespace

TEST_F(SendMessageQueueTest, MessagesFromFourThreadsArriveInEachThreadsOrderAllInTheNextDrain)
{
    MakeReceiver("FourThreadTarget", "t");
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    SenderThread senders[kThreads];
    for (int t = 0; t < kThreads; ++t)
    {
        // Index and count are filled in before Run, because the new thread may read them at once.
        senders[t].index = t;
        senders[t].count = kPerThread;
        senders[t].thread.Run(&SendMany, &senders[t]);
    }
    for (SenderThread& sender : senders)
        sender.thread.WaitForExit();
    // Queued only: nothing reached a script before the drain.
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_EQ(GetSendMessageQueue().GetCount(), kThreads * kPerThread);

    Drain();
    const std::vector<std::string> entries = SplitTrace(TakeTrace());
    ASSERT_EQ(entries.size(), (size_t)(kThreads * kPerThread));
    // Holds the sequence number expected next from each thread. The threads may interleave freely,
    // but entry "2.5" has to find 5 in next[2]; a lost, doubled or swapped message breaks the run
    // of numbers.
    int next[kThreads] = {};
    for (const std::string& entry : entries)
    {
        // "t:string:<thread>.<sequence>"
        const std::string prefix = "t:string:";
        ASSERT_EQ(entry.compare(0, prefix.size(), prefix), 0) << entry;
        // stoi stops at the dot, so "2.17" gives thread 2 here, and the text after the dot gives
        // 17.
        const int thread = std::stoi(entry.substr(prefix.size()));
        const int sequence = std::stoi(entry.substr(entry.find('.') + 1));
        // The number indexes next, so one out of range has to end the test before it is used.
        ASSERT_GE(thread, 0);
        ASSERT_LT(thread, kThreads);
        EXPECT_EQ(sequence, next[thread]) << "thread " << thread;
        next[thread] = sequence + 1;
    }
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(next[t], kPerThread);

    EXPECT_EQ(GetSendMessageQueue().GetCount(), 0);
    Drain();
    EXPECT_EQ(TakeTrace(), "");
}

TEST_F(SendMessageQueueTest, AMessageSentDuringDeliveryArrivesInTheSamePass)
{
    Corva::GameObject& relay = ScriptWorld::MakeGameObject("RelayObject");
    AddQueueScript(relay, "QueueRelay");
    MakeReceiver("RelayTarget", "target");
    // Two messages wait when the pass starts. Relay is delivered first and queues its own message
    // behind "after", which is why "relayed" comes third in the trace.
    CorvaSendMessage("RelayObject", "Relay", "RelayTarget");
    CorvaSendMessage("RelayTarget", "Receive", "after");
    Drain();
    // The relayed message joins the end of the pass that is running.
    EXPECT_EQ(TakeTrace(), "relay:RelayTarget;target:string:after;target:string:relayed;");
    EXPECT_EQ(GetSendMessageQueue().GetCount(), 0);
    Drain();
    EXPECT_EQ(TakeTrace(), "");
}

TEST_F(SendMessageQueueTest, MessagesThatReachNobodyPrintOneLineEachAndAreDropped)
{
    Corva::GameObject& both = MakeReceiver("TwoScripts", "first");
    // Both scripts have a Receive method, so the one "both" message is recorded twice, by the
    // first script and then by the second.
    AddQueueScript(both, "SecondReceiver");
    Corva::GameObject& inactive = MakeReceiver("SleepingObject", "sleeping");
    // The object exists but is inactive, and the queue then reports it as not found, in the same
    // words as for a name that nobody has.
    inactive.SetActive(false);

    CorvaSendMessage("NoSuchObject", "Receive", "lost");
    CorvaSendMessage("TwoScripts", "Missing", "one");
    CorvaSendMessage("TwoScripts", "Missing", "two");
    CorvaSendMessage("TwoScripts", "Receive", "both");
    CorvaSendMessage("SleepingObject", "Receive", "asleep");
    // A native caller's null names are empty texts.
    CorvaSendMessage(nullptr, nullptr, nullptr);
    Drain();

    EXPECT_EQ(TakeTrace(), "first:string:both;second:string:both;");
    // The lines follow the order of sending. "Missing" was sent twice and gets two lines: repeats
    // are not folded, and an object with two scripts still gets one line per message, not one per
    // script.
    const std::vector<std::string> expected = {
        "SendMessage: object NoSuchObject not found!\n",
        "SendMessage: object TwoScripts does not have receiver for function Missing!\n",
        "SendMessage: object TwoScripts does not have receiver for function Missing!\n",
        "SendMessage: object SleepingObject not found!\n",
        "SendMessage: object  not found!\n",
    };
    EXPECT_EQ(MonoTesting::ConsoleLines(), expected);
    Drain();
    EXPECT_EQ(TakeTrace(), "");
}

namespace
{
// The integer 1 inside `arrays` levels of one-element arrays.
ScriptMessageValue NestedValue(int arrays)
{
    ScriptMessageValue value;
    value.type = ScriptMessageValue::kInteger;
    value.integerValue = 1;
    // Builds from the inside out: with two levels the value goes from 1 to [1] to [[1]]. Each
    // outer array lives for one turn only, so the assignment back to value has to copy its
    // elements.
    for (int i = 0; i < arrays; ++i)
    {
        ScriptMessageValue outer;
        outer.type = ScriptMessageValue::kArray;
        outer.ResizeArray(1);
        outer.GetArrayElement(0) = value;
        value = outer;
    }
    return value;
}

// Appends to the queue directly, because CorvaSendMessage carries text arguments only and could
// not send arrays or numbers.
void QueueValue(const char* objectName, const ScriptMessageValue& value)
{
    QueuedScriptMessage message;
    message.objectName = CountedString(objectName);
    message.methodName = CountedString("Receive");
    message.argument = value;
    GetSendMessageQueue().Append(message);
}
} // namespace

TEST_F(SendMessageQueueTest, ArgumentsReachScriptsAsManagedValuesWithNestingCutBelowTheTenthLevel)
{
    MakeReceiver("ValueTarget", "v");

    ScriptMessageValue mixed;
    mixed.type = ScriptMessageValue::kArray;
    mixed.ResizeArray(5);
    mixed.GetArrayElement(0).type = ScriptMessageValue::kInteger;
    mixed.GetArrayElement(0).integerValue = -7;
    mixed.GetArrayElement(1).type = ScriptMessageValue::kFloat;
    mixed.GetArrayElement(1).floatValue = 2.5f;
    mixed.GetArrayElement(2).type = ScriptMessageValue::kString;
    mixed.GetArrayElement(2).text = CountedString("caf\xc3\xa9");
    mixed.GetArrayElement(3).type = 9; // no such type: null
    // An array that was never resized has no elements and arrives as [], not as null.
    mixed.GetArrayElement(4).type = ScriptMessageValue::kArray;
    QueueValue("ValueTarget", mixed);

    // Nine arrays put the integer at the tenth level, which is still converted; ten put it at the
    // eleventh, which reaches the script as null.
    QueueValue("ValueTarget", NestedValue(9));
    QueueValue("ValueTarget", NestedValue(10));
    QueueValue("ValueTarget", NestedValue(12));
    Drain();

    // Writes the trace text of a nested value: two levels around "int:1" give "[[int:1]]".
    const auto nested = [](int arrays, const std::string& inner) {
        return std::string((size_t)arrays, '[') + inner + std::string((size_t)arrays, ']');
    };
    // Twelve arrays print the same as ten: levels one to ten are built as arrays, and whatever
    // stands at the eleventh, an integer or a further array, becomes null.
    const std::string expected = "v:[int:-7,float:2.5,string:caf\xc3\xa9,null,[]];"
                                 "v:" + nested(9, "int:1") + ";"
                                 "v:" + nested(10, "null") + ";"
                                 "v:" + nested(10, "null") + ";";
    EXPECT_EQ(TakeTrace(), expected);

    // The depth counter is back at zero after each conversion: the next one cuts at the same level.
    QueueValue("ValueTarget", NestedValue(9));
    Drain();
    EXPECT_EQ(TakeTrace(), "v:" + nested(9, "int:1") + ";");
}

TEST_F(SendMessageQueueTest, LongAndInvalidTextsAreCopiedWholeAndConvertedSafely)
{
    MakeReceiver("TextTarget", "x");
    // Long enough that a fixed buffer or a shortened copy on the way would show up in the
    // comparison below.
    const std::string longText(100000, 'q');
    CorvaSendMessage("TextTarget", "Receive", longText.c_str());
    // Bytes that are not UTF-8: a lone continuation byte and a truncated sequence.
    CorvaSendMessage("TextTarget", "Receive", "a\x80z\xe2\x82");
    Drain();
    const std::vector<std::string> entries = SplitTrace(TakeTrace());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], "x:string:" + longText);
    // Each byte that starts no well-formed sequence becomes U+FFFD; the rest is kept.
    EXPECT_EQ(entries[1], "x:string:a\xEF\xBF\xBDz\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(CountedStringTest, CopiesOwnTheirCharactersAndEmptyTextsHoldNone)
{
    // A null text is taken as an empty one, and GetText still gives a string that can be read.
    CountedString empty(nullptr);
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_STREQ(empty.GetText(), "");
    CountedString zeroLength("", 0);
    EXPECT_TRUE(zeroLength.IsEmpty());

    char source[] = {'a', 'b', 'c', 'd'};
    CountedString counted(source, 3); // not zero-terminated: only the count is read
    // Changed after the construction, so that "abc" below shows that the characters were copied
    // and not pointed to.
    source[0] = 'z';
    EXPECT_EQ(counted.GetLength(), 3);
    EXPECT_STREQ(counted.GetText(), "abc");
    CountedString copy = counted;
    // The copy has a buffer of its own, so neither of the two can free or change the other's text.
    EXPECT_NE(copy.GetText(), counted.GetText());
    EXPECT_STREQ(copy.GetText(), "abc");
}

TEST_F(SendMessageQueueTest, ThePlayerLoopsHookDrainsTheQueue)
{
    PlayerLoopServices& services = GetPlayerLoopServices();
    // Installing the hooks writes into this global table, so a full copy is kept to put back at
    // the end of the test.
    const PlayerLoopServices saved = services;
    InstallEnginePlatformHooks();
    ASSERT_NE(services.processSendMessageQueue, nullptr);
    MakeReceiver("HookTarget", "hook");
    CorvaSendMessage("HookTarget", "Receive", "via the loop");
    // Goes through the installed hook and not through Drain, which would pass even if nothing had
    // been installed.
    services.processSendMessageQueue();
    EXPECT_EQ(TakeTrace(), "hook:string:via the loop;");
    services = saved;
    // The saved table does not cover the player shell, so that is cleared on its own.
    SetPlayerShell(nullptr);
}
