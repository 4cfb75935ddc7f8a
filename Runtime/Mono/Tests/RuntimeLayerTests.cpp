/*
 * Exercises the thin layer between engine code and the managed runtime: strings, arrays, handles,
 * object construction, field instances and exception reports. Results are compared with what the
 * runtime's own API says about the same object, so that a shared mistake in the layer cannot hide
 * itself. Tests that count log entries first call ClearCaptured, because the captured log belongs
 * to the process and keeps entries from earlier tests. The managed classes come from the script
 * assembly and the engine's test assembly loaded by the host.
 */
#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <string>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptionInfo.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
using namespace MonoTesting;

// Builds a managed string from raw UTF-16 units. The length is passed explicitly and nothing is
// checked, so a test can create strings that are not valid UTF-16. The runtime copies the units.
MonoString* FromUnits(const std::u16string& units)
{
    return mono_string_new_utf16(mono_domain_get(), (const mono_unichar2*)units.data(), (int32_t)units.size());
}

// Null and out-of-range input must give a neutral answer (null, 0, false or an empty string) and
// not crash, so callers can chain these functions without checking each step.
TEST(RuntimeLayer, NullInNullOut)
{
    EXPECT_EQ(ScriptingArrayLength(nullptr), 0);
    EXPECT_EQ(ScriptingObjectGetInstanceID(nullptr), 0);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(nullptr), nullptr);
    EXPECT_EQ(ScriptingClassGetName(nullptr), nullptr);
    EXPECT_EQ(ScriptingClassGetParent(nullptr), nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(nullptr), nullptr);
    EXPECT_EQ(ScriptingObjectNew(nullptr), nullptr);
    EXPECT_EQ(ScriptingClassGetTypeObject(nullptr), nullptr);
    EXPECT_EQ(ScriptingStringToStd(nullptr), "");
    EXPECT_EQ(ScriptingStringLength(nullptr), 0);
    EXPECT_FALSE(ScriptingObjectIsTrueBoolean(nullptr));
    EXPECT_EQ(NewScriptingObjectForClassID(-1), nullptr);
    EXPECT_EQ(NewScriptingObjectForClassID(100000), nullptr);
    EXPECT_TRUE(CopyUTF16ToASCII(nullptr, nullptr, 0));
    // The subclass test includes the class itself: Component counts as a subclass of Component,
    // while the reverse of a true relation is false.
    EXPECT_TRUE(ScriptingClassIsSubclassOf(EngineClass("Transform"), EngineClass("Component")));
    EXPECT_TRUE(ScriptingClassIsSubclassOf(EngineClass("Component"), EngineClass("Component")));
    EXPECT_FALSE(ScriptingClassIsSubclassOf(EngineClass("Component"), EngineClass("Transform")));
    // The assembly name comes back without its file extension, unlike the "Assembly-CSharp.dll"
    // used for lookups.
    EXPECT_STREQ(ScriptingClassGetAssemblyName(ScriptClass("", "Player")), "Assembly-CSharp");
    EXPECT_FALSE(ScriptingClassHasAttribute(ScriptClass("", "Player"), EngineClass("SerializeField")));
}

// The cases lie on both sides of each choice the conversion makes: plain short text, the two
// lengths around the 256-unit buffer, and text with units outside ASCII.
TEST(RuntimeLayer, StringsMatchTheRuntimesOwnConversion)
{
    const std::u16string cases[] = {
        u"",
        u"Update",
        std::u16string(256, u'a'),       // the local buffer, exactly full
        std::u16string(257, u'b'),       // one past it: the runtime
        std::u16string(1, char16_t(233)),  // one unit of 233: the runtime whatever the length
        u"caf\u00e9 \u00fcber",
        u"\U0001F600 pair",
    };
    for (const std::u16string& units : cases)
    {
        MonoString* string = FromUnits(units);
        // The runtime allocates this UTF-8 copy for the caller, so it has to go back through
        // mono_free.
        char* reference = mono_string_to_utf8(string);
        EXPECT_EQ(ScriptingStringToStd(string), std::string(reference)) << units.size();
        mono_free(reference);
        // Length is counted in UTF-16 units, not in characters or UTF-8 bytes. The emoji case has
        // 7 units: two for the surrogate pair and five for " pair".
        EXPECT_EQ(ScriptingStringLength(string), (int)units.size());
        // And back: the engine string becomes the same managed string.
        MonoString* back = CreateScriptingStringFromStd(ScriptingStringToStd(string));
        EXPECT_TRUE(mono_string_equal(back, string));
    }
    // Bytes that are not UTF-8, like a null pointer, become an empty managed string.
    EXPECT_EQ(mono_string_length(CreateScriptingString("\xff\xfe not UTF-8")), 0);
    EXPECT_EQ(mono_string_length(CreateScriptingString(nullptr)), 0);
    // ScriptingStringNewLen stops at the given length and needs no terminator there, while the
    // UTF-16 form below reads up to the zero unit.
    EXPECT_EQ(ScriptingStringToStd(ScriptingStringNewLen("abcdef", 3)), "abc");
    const unsigned short utf16[] = {'h', 'i', 0};
    EXPECT_EQ(ScriptingStringToStd(CreateScriptingStringFromUTF16(utf16)), "hi");
    std::string path = "a\\b\\c";
    ConvertSeparatorsToForwardSlashes(path);
    EXPECT_EQ(path, "a/b/c");
}

TEST(RuntimeLayer, ALoneSurrogateReadsAsEmptyWithAnError)
{
    ClearCaptured();
    // 0xD800 is the first half of a surrogate pair and must be followed by a unit from 0xDC00 to
    // 0xDFFF. The 'x' is not one, so the text has no UTF-8 form.
    const std::u16string lone = {char16_t(0xD800), u'x'};
    EXPECT_EQ(ScriptingStringToStd(FromUnits(lone)), "");
    EXPECT_EQ(CountLog("could not be converted to UTF-8"), 1);
}

// A message passes through a fixed buffer on its way into the exception, with room for 5119
// characters. 6000 are cut to 5119, exactly 5119 arrive whole, and a length of 0 gives an empty
// message, not a null one.
TEST(RuntimeLayer, RaisedMessagesAreCutToTheBuffer)
{
    MonoClass* calls = EngineClass("HostTestCalls");
    struct Case
    {
        int length;
        int expected;
    };
    for (const Case& c : {Case{6000, 5119}, Case{5119, 5119}, Case{10, 10}, Case{0, 0}})
    {
        int length = c.length;
        unsigned short fill = 'q';
        // The runtime takes value-type arguments by address, so both locals must stay alive during
        // the call. A managed char is 16 bits wide, which unsigned short matches.
        void* arguments[2] = {&length, &fill};
        MonoString* message = (MonoString*)CallStatic(calls, "CatchMessage", arguments);
        ASSERT_NE(message, nullptr);
        const std::string text = ScriptingStringToStd(message);
        EXPECT_EQ((int)text.size(), c.expected) << c.length;
        EXPECT_EQ(text, std::string((size_t)c.expected, 'q'));
    }
}

TEST(RuntimeLayer, ThrowingConstructorKeepsTheObjectAndHandsBackTheException)
{
    // ScriptingObjectNew does not run the constructor; RunDefaultConstructor does that as a
    // separate step. The object is therefore still in hand when the constructor throws.
    MonoObject* object = ScriptingObjectNew(ScriptClass("", "ThrowingConstructor"));
    ASSERT_NE(object, nullptr);
    MonoObject* exception = nullptr;
    RunDefaultConstructor(object, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(mono_class_get_name(mono_object_get_class(exception)), "InvalidOperationException");
    int initialised = 0;
    mono_field_get_value(object, mono_class_get_field_from_name(mono_object_get_class(object), "initialised"),
                         &initialised);
    // The constructor's work up to the throw remains visible in the object.
    EXPECT_EQ(initialised, 5);

    // Logged instead, as one exception entry without context.
    ClearCaptured();
    // The constructor is run a second time on the same object and throws again, this time with no
    // exception argument to receive the result, so it goes to the log.
    RunDefaultConstructorLogged(object);
    ASSERT_EQ(LogEntries().size(), 1u);
    EXPECT_EQ(LogEntries()[0].modeFlags, 0x20104);
    EXPECT_EQ(LogEntries()[0].message, "InvalidOperationException: constructor failed");
}

TEST(RuntimeLayer, AParameterOnlyConstructorIsNotRun)
{
    MonoClass* klass = ScriptClass("", "ParameterConstructorOnly");
    MonoObject* object = ScriptingObjectNew(klass);
    // The bogus non-null start value shows that RunDefaultConstructor itself writes null when
    // there is no constructor to run.
    MonoObject* exception = (MonoObject*)1;
    RunDefaultConstructor(object, &exception);
    EXPECT_EQ(exception, nullptr);
    // Starting at -1 makes the 0 below a value really read from the static field, which the
    // constructor with parameters would have changed.
    int made = -1;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), klass), mono_class_get_field_from_name(klass, "made"),
                                &made);
    EXPECT_EQ(made, 0);
}

// Covers both kinds of location. With a full object as base, the runtime's field offset applies as
// it is; with raw value data it must be reduced by the object header, which the offset includes.
TEST(RuntimeLayer, FieldInstancesAreMadeOnFullObjectsAndRawValueData)
{
    MonoClass* holderClass = ScriptClass("", "Holder");
    MonoClassField* field = mono_class_get_field_from_name(holderClass, "inner");
    MonoObject* holder = ScriptingObjectNew(holderClass);
    ScriptFieldLocation location;
    location.base = holder;
    // The last argument asks for the new instance to be stored in the field. The second call below
    // then finds it there and returns the same object.
    MonoObject* made = ScriptFieldGetOrCreateInstance(field, location, true);
    ASSERT_NE(made, nullptr);
    int value = 0;
    mono_field_get_value(made, mono_class_get_field_from_name(mono_object_get_class(made), "value"), &value);
    EXPECT_EQ(value, 7);  // its constructor ran
    MonoObject* stored = nullptr;
    mono_field_get_value(holder, field, &stored);
    EXPECT_EQ(stored, made);
    EXPECT_EQ(ScriptFieldGetOrCreateInstance(field, location, true), made);

    // A boxed struct's data is raw value data: the field offset counts no header there.
    MonoClass* structClass = ScriptClass("", "HolderStruct");
    MonoClassField* structField = mono_class_get_field_from_name(structClass, "inner");
    MonoObject* boxed = ScriptingObjectNew(structClass);
    ScriptFieldLocation raw;
    // Unboxing gives the address just past the object header, inside the boxed object. Stores made
    // through it can therefore be read back from the box with the runtime's field functions.
    raw.base = mono_object_unbox(boxed);
    raw.isRawValueData = true;
    // Without the store flag an instance is still made and returned, but the field stays null. The
    // variable stored held the earlier instance, so reading null here shows that it was
    // overwritten.
    MonoObject* notStored = ScriptFieldGetOrCreateInstance(structField, raw, false);
    ASSERT_NE(notStored, nullptr);
    mono_field_get_value(boxed, structField, &stored);
    EXPECT_EQ(stored, nullptr);
    MonoObject* inStruct = ScriptFieldGetOrCreateInstance(structField, raw, true);
    mono_field_get_value(boxed, structField, &stored);
    EXPECT_EQ(stored, inStruct);
    int before = -1;
    mono_field_get_value(boxed, mono_class_get_field_from_name(structClass, "before"), &before);
    EXPECT_EQ(before, 0);  // the store did not land on the neighbouring field

    // A location left at its defaults yields no instance, even when storing is requested.
    ScriptFieldLocation empty;
    EXPECT_EQ(ScriptFieldGetOrCreateInstance(field, empty, true), nullptr);
}

TEST(RuntimeLayer, AnExceptionWhileExtractingIsReportedByClass)
{
    // The engine assembly's extraction refuses an object that is not an exception.
    ScriptingExceptionInfo info;
    info.message = "untouched";
    ClearCaptured();
    // A managed string is passed as if it were an exception. The managed extraction throws, so
    // info keeps its previous content and one log entry names the class of that second exception.
    ExtractExceptionInfo((MonoObject*)CreateScriptingString("not an exception"), info);
    EXPECT_EQ(info.message, "untouched");
    EXPECT_EQ(CountLog("Couldn't extract exception string from exception (another exception of class "
                       "'ArgumentException' was thrown while processing the stack trace)"),
              1);
}

TEST(RuntimeLayer, ArraysAndHandles)
{
    MonoArray* array = ScriptingArrayNew(mono_get_int32_class(), 4);
    ASSERT_EQ(ScriptingArrayLength(array), 4);
    // Written through the raw element pointer and read through the runtime's accessor, so both
    // must agree on where element 3 lies.
    ScriptingArrayElements<int>(array)[3] = 42;
    int value = 0;
    value = mono_array_get(array, int, 3);
    EXPECT_EQ(value, 42);
    MonoArray* objects = ScriptingArrayNew(mono_get_object_class(), 2);
    MonoObject* element = (MonoObject*)CreateScriptingString("x");
    ScriptingArraySetObject(objects, 1, element);
    EXPECT_EQ(ScriptingArrayGetObject(objects, 1), element);
    EXPECT_EQ(ScriptingArrayGetObject(objects, 0), nullptr);

    const unsigned handle = ScriptingGCHandleNew(element);
    EXPECT_EQ(ScriptingGCHandleGetTarget(handle), element);
    ScriptingGCHandleFree(handle);
}
} // namespace
