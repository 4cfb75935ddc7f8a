/*
 * Exercises native calls into scripts, and the attachment of threads to the scripting runtime, on
 * a live Mono host. The invocation tests look up a method, bind an object and arguments, call it,
 * and then read the script's own counters as well as the captured log, which tells a refused call
 * from one that ran. The attachment tests do much of their work on short-lived threads, because
 * attachment belongs to the calling thread and the main thread takes no slot. Captured log entries
 * pile up until cleared, so the exact counts hold only from the last clear onwards.
 */
#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <condition_variable>
#include <mutex>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingMethodFilter.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
using namespace MonoTesting;

// EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
// function that returns one. A missing method therefore fails the test but still reaches the
// caller as null.
ScriptingMethod* Method(MonoClass* klass, const char* name, int flags = 0)
{
    ScriptingMethod* method = Manager()->GetMethodRegistry().GetMethod(klass, name, flags);
    EXPECT_NE(method, nullptr) << name;
    return method;
}

// The 1-based line of the first line of the source file holding the text.
int SourceLineOf(const char* relativePath, const char* text)
{
    // With the variable unset, the path is taken relative to the working directory.
    const char* root = getenv("CORVA_SOURCE_DIR");
    std::ifstream file(std::string(root ? root : ".") + "/" + relativePath);
    std::string line;
    for (int number = 1; std::getline(file, line); ++number)
    {
        if (line.find(text) != std::string::npos)
            return number;
    }
    // The loop returns numbers from 1 up, so -2 cannot be mistaken for a found line.
    ADD_FAILURE() << text << " not in " << relativePath;
    return -2;
}

// The field must be a 32-bit integer: the runtime copies as many bytes as the field's type has
// into the local.
int IntField(MonoObject* object, const char* name)
{
    int value = 0;
    mono_field_get_value(object, mono_class_get_field_from_name(mono_object_get_class(object), name), &value);
    return value;
}

// A new script object; held by a handle for the test's length.
struct ScriptObject
{
    // The handle is what keeps the object reachable by the collector, as no managed code refers to
    // it. The object is fetched through the handle each time instead of being stored as a bare
    // pointer.
    explicit ScriptObject(MonoClass* klass) : handle(ScriptingGCHandleNew(ScriptingObjectNew(klass))) {}
    ~ScriptObject() { ScriptingGCHandleFree(handle); }
    MonoObject* get() const { return ScriptingGCHandleGetTarget(handle); }
    unsigned handle;
};

TEST(Invocation, ValidityFailuresAreLoggedAndCallNothing)
{
    MonoClass* base = ScriptClass("", "BaseBehaviour");
    ScriptObject behaviour(base);
    ClearCaptured();
    // An instance method with no object bound is refused before the runtime is entered; the
    // invocation's context ID comes back in the log entry.
    ScriptingInvocationNoArgs noObject(Method(base, "Update"));
    noObject.contextInstanceID = 77;
    EXPECT_EQ(noObject.InvokeIfValid(), nullptr);
    ASSERT_EQ(LogEntries().size(), 1u);
    EXPECT_EQ(LogEntries()[0].message, "Failed to call instance function Update because the no object was provided");
    EXPECT_EQ(LogEntries()[0].context, 77);
    EXPECT_EQ(LogEntries()[0].modeFlags, 1);

    // The opposite mismatch: a static method with an object bound is refused too.
    ScriptingInvocationNoArgs staticWithObject(Method(base, "StaticOnly"));
    staticWithObject.object = behaviour.get();
    EXPECT_EQ(staticWithObject.InvokeIfValid(), nullptr);
    EXPECT_EQ(CountLog("Failed to call static function StaticOnly because an object was provided"), 1);

    ScriptingInvocationNoArgs none;
    EXPECT_EQ(none.InvokeIfValid(), nullptr);
    EXPECT_EQ(CountLog("Failed to call function because it was null"), 1);
    // The counter in the script shows that none of the refused calls reached Update.
    EXPECT_EQ(IntField(behaviour.get(), "updates"), 0);

    // With the right object bound, the checked and the unchecked call both run, so the counter
    // goes from 0 to 2.
    ScriptingInvocationNoArgs update(Method(base, "Update"));
    update.object = behaviour.get();
    update.InvokeIfValid();
    update.Invoke();
    EXPECT_EQ(IntField(behaviour.get(), "updates"), 2);
}

TEST(Invocation, ArgumentsPastTheLimitAreDroppedWithAnError)
{
    InvocationArguments arguments;
    ClearCaptured();
    // With a limit of 10, i runs from 0 to 11: 100 to 109 fill the slots, while 110 and 111 are
    // dropped with one error each. The last slot therefore holds 109 and the log has two entries.
    for (int i = 0; i < InvocationArguments::kMaxArguments + 2; ++i)
        arguments.AddInt(100 + i);
    EXPECT_EQ(arguments.count, InvocationArguments::kMaxArguments);
    EXPECT_EQ(arguments.values[InvocationArguments::kMaxArguments - 1], 100 + InvocationArguments::kMaxArguments - 1);
    EXPECT_EQ(CountLog("A script call takes at most 10 arguments; the argument is dropped"), 2);
}

TEST(Invocation, AnExceptionGivesExactlyOneEntryWithTheContext)
{
    MonoClass* player = ScriptClass("", "Player");
    ScriptObject instance(player);
    ScriptingInvocationNoArgs fail(Method(player, "Fail"));
    fail.object = instance.get();
    fail.contextInstanceID = 4242;
    ClearCaptured();
    // An exception does not cross into native code: the call returns null and leaves the exception
    // object on the invocation.
    EXPECT_EQ(fail.Invoke(), nullptr);
    ASSERT_NE(fail.exception, nullptr);
    EXPECT_STREQ(mono_class_get_name(mono_object_get_class(fail.exception)), "InvalidOperationException");
    ASSERT_EQ(LogEntries().size(), 1u);
    const LogEntry& entry = LogEntries()[0];
    EXPECT_EQ(entry.modeFlags, 0x20104);
    EXPECT_EQ(entry.context, 4242);
    EXPECT_EQ(entry.message, "InvalidOperationException: boom from a script");
    // The processed trace names the throwing frame first, the runtime's frame turned into the
    // engine's location form.
    EXPECT_EQ(entry.firstDetail.rfind("Thrower.Throw () (at ", 0), 0u) << entry.firstDetail;
    EXPECT_NE(entry.firstDetail.find("\nPlayer.Fail () (at "), std::string::npos) << entry.firstDetail;
    EXPECT_FALSE(entry.secondDetail.empty()) << entry.secondDetail;
    // mcs -debug symbols give the file and line of the throw statement.
    EXPECT_NE(entry.file.find("TestScripts.cs"), std::string::npos) << entry.file;
    // The expected line is looked up in the script source when the test runs, so edits above the
    // throw do not break it. The first occurrence of the text has to stay on the throw statement's
    // line.
    EXPECT_EQ(entry.line, SourceLineOf("Runtime/Mono/Tests/Managed/TestScripts/TestScripts.cs", "boom from a script"));

    // With logging off, the exception reaches the caller through the out pointer alone.
    fail.logException = false;
    ClearCaptured();
    MonoObject* exception = nullptr;
    EXPECT_EQ(fail.InvokeWithException(&exception), nullptr);
    EXPECT_NE(exception, nullptr);
    EXPECT_TRUE(LogEntries().empty());
}

TEST(Invocation, ArgumentsMatchAndAdjust)
{
    MonoClass* player = ScriptClass("", "Player");
    ScriptObject instance(player);
    Object* transform = Object::Produce(Transform::ClassID, 0, kMemBaseObject, kCreateAndRegister);
    MonoObject* wrapper = ScriptingWrapperFor(transform);

    ScriptingInvocation message(player, "OnMessage");
    ASSERT_NE(message.method, nullptr);
    message.object = instance.get();
    // OnMessage takes one parameter, so two arguments do not match. The call is refused until the
    // adjustment cuts the count from 2 to 1, dropping the integer and keeping the object.
    message.arguments.AddObject(wrapper);
    message.arguments.AddInt(3);
    ClearCaptured();
    EXPECT_FALSE(message.ArgumentsMatch());
    EXPECT_EQ(message.InvokeIfValid(), nullptr);
    EXPECT_EQ(IntField(instance.get(), "received"), 0);
    message.AdjustArgumentsToMethod();
    EXPECT_EQ(message.arguments.count, 1);
    EXPECT_TRUE(message.ArgumentsMatch());
    message.InvokeIfValid();
    EXPECT_EQ(IntField(instance.get(), "received"), 1);

    // A null object matches a reference parameter; an object of an unrelated class does not.
    ScriptingInvocation withNull(player, "OnMessage");
    withNull.object = instance.get();
    withNull.arguments.AddObject(nullptr);
    EXPECT_TRUE(withNull.ArgumentsMatch());
    ScriptingInvocation wrongClass(player, "OnMessage");
    wrongClass.object = instance.get();
    wrongClass.arguments.AddObject((MonoObject*)CreateScriptingString("not a component"));
    EXPECT_FALSE(wrongClass.ArgumentsMatch());
    // Nothing was logged since the clear above: unlike a missing object, mismatched arguments are
    // refused silently.
    EXPECT_TRUE(LogEntries().empty());
    DestroySingleObject(transform);
}

TEST(Invocation, DirectEntriesReturnBoolsAndObjects)
{
    MonoClass* player = ScriptClass("", "Player");
    ScriptObject instance(player);
    struct Case
    {
        const char* method;
        bool expected;
    };
    // Both results are tried, so an entry that gave a constant answer would fail one of the cases.
    for (const Case& c : {Case{"IsReady", true}, Case{"IsNotReady", false}})
    {
        ScriptingMethod* method = Method(player, c.method);
        EXPECT_EQ(method->directEntryKind, kDirectEntryBool);
        ScriptingInvocationNoArgs invocation(method);
        invocation.object = instance.get();
        MonoObject* exception = nullptr;
        EXPECT_EQ(Coroutine::InvokeMoveNext(invocation, &exception), c.expected) << c.method;
        EXPECT_NE(method->directEntry, nullptr);
        // The same through the runtime's invoke, which boxes the result.
        ScriptingMethod viaRuntime = *method;
        // The kind is changed on a copy, which leaves the registry's method with its direct entry
        // for later callers.
        viaRuntime.directEntryKind = kDirectEntryNone;
        ScriptingInvocationNoArgs boxed(&viaRuntime);
        boxed.object = instance.get();
        EXPECT_EQ(Coroutine::InvokeMoveNext(boxed, &exception), c.expected) << c.method;
    }
    ScriptingInvocationNoArgs self(Method(player, "Self"));
    self.object = instance.get();
    EXPECT_EQ(self.Invoke(), instance.get());

    // An enumerator that throws gives false.
    ScriptingInvocationNoArgs fail(Method(player, "Fail"));
    fail.object = instance.get();
    fail.logException = false;
    MonoObject* exception = nullptr;
    EXPECT_FALSE(Coroutine::InvokeMoveNext(fail, &exception));
    EXPECT_NE(exception, nullptr);
}

TEST(Invocation, StaticCallsByName)
{
    MonoClass* thrower = ScriptClass("", "Thrower");
    int value = 21;
    // The runtime takes a value-type argument as a pointer to the value, so the array holds the
    // address of the integer.
    void* arguments[1] = {&value};
    MonoObject* result = CallScriptMethodByName(thrower, "Twice", arguments);
    ASSERT_NE(result, nullptr);
    // The integer result arrives boxed; unboxing gives a pointer to the payload, here 21 * 2 = 42.
    EXPECT_EQ(*(int*)mono_object_unbox(result), 42);
    ClearCaptured();
    EXPECT_EQ(CallScriptMethodByName(thrower, "Nope", nullptr), nullptr);
    EXPECT_EQ(CountLog("Couldn't call method Nope in class Thrower because it wasn't found."), 1);
    // Here the class lookup itself fails, which has its own message; the call above had a class
    // but no such method.
    EXPECT_EQ(CallStaticMethodByClassName("NoSuchClass", "Run", nullptr), nullptr);
    EXPECT_EQ(CountLog("Couldn't call method Run because the class NoSuchClass or method couldn't be found."), 1);
    ClearCaptured();
    EXPECT_EQ(CallScriptMethodByName(thrower, "Throw", nullptr), nullptr);
    ASSERT_EQ(LogEntries().size(), 1u);
    EXPECT_EQ(LogEntries()[0].modeFlags, 0x20104);
    // A static call by name has no object or context to report, so the entry carries 0.
    EXPECT_EQ(LogEntries()[0].context, 0);
}

TEST(ThreadAttachment, OnlyAThreadOtherThanTheMainOneIsAttachedIfNotMain)
{
    MonoThread* attachment = reinterpret_cast<MonoThread*>(&attachment); // not left as it was
    AttachScriptingThreadIfNotMain(attachment);
    EXPECT_EQ(attachment, nullptr);
    // Detaching returns false when the calling thread holds no slot, which proves that the call
    // above took none.
    EXPECT_FALSE(DetachScriptingThread()) << "the main thread took a slot";

    std::thread callback([] {
        MonoThread* attachment = nullptr;
        AttachScriptingThreadIfNotMain(attachment);
        EXPECT_NE(attachment, nullptr);
        EXPECT_TRUE(IsScriptingThreadAttached());
        // Attaching also makes the root domain the current one for this thread.
        EXPECT_EQ(mono_domain_get(), mono_get_root_domain());
        EXPECT_TRUE(DetachScriptingThread());
        EXPECT_FALSE(IsScriptingThreadAttached());
    });
    callback.join();
}

TEST(ThreadAttachment, CountsFourSlotsAndRefusesAFifth)
{
    // Twice attached, once detached: still attached.
    std::thread counted([] {
        EXPECT_FALSE(IsScriptingThreadAttached());
        EXPECT_FALSE(DetachScriptingThread());
        // Attachments are counted per thread: two attaches give 2, the first detach leaves 1 and
        // the thread still attached, the second leaves 0, and a third has nothing to release.
        EXPECT_NE(AttachScriptingThread(mono_get_root_domain()), nullptr);
        EXPECT_NE(AttachScriptingThread(mono_get_root_domain()), nullptr);
        EXPECT_TRUE(DetachScriptingThread());
        EXPECT_TRUE(IsScriptingThreadAttached());
        EXPECT_TRUE(DetachScriptingThread());
        EXPECT_FALSE(IsScriptingThreadAttached());
        EXPECT_FALSE(DetachScriptingThread());
    });
    // This thread has to be finished before the next part, which needs four free slots.
    counted.join();

    std::mutex mutex;
    std::condition_variable changed;
    int attached = 0;
    bool release = false;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
    {
        // Each thread takes a slot, reports it and sleeps while holding it, so that four slots are
        // in use at the same moment.
        threads.emplace_back([&] {
            EXPECT_NE(AttachScriptingThread(mono_get_root_domain()), nullptr);
            std::unique_lock<std::mutex> lock(mutex);
            ++attached;
            changed.notify_all();
            changed.wait(lock, [&] { return release; });
            // The lock is given up before detaching, so that the other woken threads can leave
            // their wait.
            lock.unlock();
            EXPECT_TRUE(DetachScriptingThread());
        });
    }
    {
        // Without this wait the fifth thread could start early and find a slot still free.
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return attached == 4; });
    }
    std::thread fifth([] {
        EXPECT_EQ(AttachScriptingThread(mono_get_root_domain()), nullptr);
        EXPECT_FALSE(IsScriptingThreadAttached());
    });
    fifth.join();
    {
        // The flag is set under the mutex so that no thread can test it, miss the change and then
        // sleep through the notification.
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    changed.notify_all();
    // The threads use the mutex, the condition and the flags by reference, so they must end before
    // those locals do.
    for (std::thread& thread : threads)
        thread.join();
    // The main thread is attached for good and takes no slot.
    EXPECT_NE(AttachScriptingThread(mono_get_root_domain()), nullptr);
    EXPECT_FALSE(DetachScriptingThread());
    EXPECT_TRUE(IsScriptingThreadAttached());
}

TEST(ThreadAttachment, AnUnattachedThreadRunsNothingAndSaysSo)
{
    MonoClass* base = ScriptClass("", "BaseBehaviour");
    ScriptObject behaviour(base);
    ScriptingInvocationNoArgs update(Method(base, "Update"));
    update.object = behaviour.get();
    ClearCaptured();
    // A non-null start value, never dereferenced, shows that the null seen later came from the
    // call.
    MonoObject* result = (MonoObject*)1;
    std::thread foreign([&] { result = update.Invoke(); });
    foreign.join();
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(CountLog("Thread is not attached to scripting runtime"), 1);
    EXPECT_EQ(IntField(behaviour.get(), "updates"), 0);

    // The same invocation now runs, so it was the missing attachment that stopped it before: the
    // counter goes from 0 to 1. The thread then ends without a detach call.
    std::thread forLife([&] {
        EXPECT_TRUE(AttachScriptingThreadForLife(mono_get_root_domain()));
        EXPECT_TRUE(IsScriptingThreadAttached());
        update.Invoke();
    });
    forLife.join();
    EXPECT_EQ(IntField(behaviour.get(), "updates"), 1);
}
} // namespace
