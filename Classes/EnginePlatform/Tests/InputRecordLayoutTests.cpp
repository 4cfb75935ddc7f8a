// The records the input and keyboard calls share with managed code by value, as the runtime lays
// them out: the managed Touch against TouchRecord (40 bytes), the keyboard's constructor arguments
// against KeyboardArguments (20 bytes), and the keyboard and notification handles, whose native
// pointer is the first word after the object header.
#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Classes/EnginePlatform/KeyboardBindings.h"
#include "Classes/EnginePlatform/Tests/ManagedRecordLayout.h"
#include "Classes/EnginePlatform/TouchInput.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

TEST(InputRecordLayout, TouchMatchesTouchRecord)
{
    const ManagedRecordLayout::FieldCase fields[] = {
        {"m_FingerId", offsetof(TouchRecord, fingerId)},         {"m_Position", offsetof(TouchRecord, positionX)},
        {"m_RawPosition", offsetof(TouchRecord, rawPositionX)}, {"m_PositionDelta", offsetof(TouchRecord, positionDeltaX)},
        {"m_TimeDelta", offsetof(TouchRecord, timeDelta)},       {"m_TapCount", offsetof(TouchRecord, tapCount)},
        {"m_Phase", offsetof(TouchRecord, phase)},
    };
    ManagedRecordLayout::ExpectLayout("Touch", sizeof(TouchRecord), fields, sizeof fields / sizeof fields[0]);
}

TEST(InputRecordLayout, KeyboardArgumentsMatchTheirMirror)
{
    const ManagedRecordLayout::FieldCase fields[] = {
        {"keyboardType", offsetof(KeyboardArguments, keyboardType)},
        {"autocorrection", offsetof(KeyboardArguments, autocorrection)},
        {"multiline", offsetof(KeyboardArguments, multiline)},
        {"secure", offsetof(KeyboardArguments, secure)},
        {"alert", offsetof(KeyboardArguments, alert)},
    };
    ManagedRecordLayout::ExpectLayout("TouchScreenKeyboard_InternalConstructorHelperArguments",
                                      sizeof(KeyboardArguments), fields, sizeof fields / sizeof fields[0]);
}

TEST(InputRecordLayout, HandleClassesHoldTheirPointerFirst)
{
    for (const char* className : {"TouchScreenKeyboard", "iPhoneKeyboard", "LocalNotification"})
    {
        MonoClass* klass = MonoTesting::Manager()->FindEngineClass(className, true);
        ASSERT_NE(klass, nullptr) << className;
        EXPECT_EQ(ManagedRecordLayout::FieldOffset(klass, "m_Ptr"), 0u) << className;
        EXPECT_EQ(size_t(mono_class_instance_size(klass)) - sizeof(MonoObject), sizeof(void*)) << className;
    }
}
