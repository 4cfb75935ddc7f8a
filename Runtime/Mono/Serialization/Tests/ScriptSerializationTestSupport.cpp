/*
 * Builds script components and moves their script fields through transfers over memory, so that a
 * test can compare bytes, read them back or inspect the type tree. A test first makes a behaviour,
 * then reaches its managed instance by method and field name through the Mono embedding API.
 * Writing, reading and tree building all go through TransferScriptFields with the behaviour's
 * instance, class and cache; only the transfer object differs. ByteImage puts expected bytes
 * together without using the stream classes.
 */
#include "Runtime/Mono/Serialization/Tests/ScriptSerializationTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Serialization/ScriptFieldTransfer.h"
#include "Runtime/Mono/Serialization/WrappedScriptValues.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

namespace ScriptSerializationTesting
{
MonoClass* ClassOf(const char* className)
{
    return MonoTesting::ScriptClass("", className);
}

namespace
{
// The checks here are EXPECT and not ASSERT because gtest's fatal form needs a function returning
// void. A failed check is therefore recorded and the code runs on.
MonoBehaviour& MakeBehaviourOfClass(MonoClass* klass, const char* className)
{
    EXPECT_NE(klass, nullptr) << className;
    Object* script = MonoTesting::MakeTestScriptAsset(klass, className);
    auto* behaviour =
        static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    // The behaviour finds its script by instance ID, so the script asset has to exist before this
    // call; the managed instance is expected right after it.
    behaviour->SetScript(script->GetInstanceID(), nullptr);
    EXPECT_NE(behaviour->GetInstance(), nullptr) << className;
    return *behaviour;
}
} // namespace

MonoBehaviour& MakeScriptBehaviour(const char* className)
{
    return MakeBehaviourOfClass(ClassOf(className), className);
}

MonoBehaviour& MakeEngineScriptBehaviour(const char* className)
{
    return MakeBehaviourOfClass(MonoTesting::EngineClass(className), className);
}

MonoObject* InstanceOf(MonoBehaviour& behaviour)
{
    return behaviour.GetInstance();
}

// Looks the method up by name only, from the object's class towards its base classes, so the most
// derived match wins. The count of -1 accepts any number of parameters, which means overloads
// can't be told apart.
MonoObject* CallMethod(MonoObject* object, const char* method, void** arguments)
{
    MonoMethod* found = nullptr;
    for (MonoClass* klass = mono_object_get_class(object); klass && !found; klass = mono_class_get_parent(klass))
        found = mono_class_get_method_from_name(klass, method, -1);
    EXPECT_NE(found, nullptr) << method;
    if (!found)
        return nullptr;
    // An exception thrown by the managed method is stored here and turns into a test failure that
    // names the method.
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(found, object, arguments, &exception);
    EXPECT_EQ(exception, nullptr) << method;
    return result;
}

// The cast is unchecked, so the named method must return a string.
std::string CallString(MonoObject* object, const char* method)
{
    return ScriptingStringToStd((MonoString*)CallMethod(object, method));
}

namespace
{
MonoClassField* FieldOf(MonoObject* object, const char* field)
{
    MonoClassField* found = mono_class_get_field_from_name(mono_object_get_class(object), field);
    EXPECT_NE(found, nullptr) << field;
    return found;
}
} // namespace

MonoObject* GetObjectField(MonoObject* object, const char* field)
{
    MonoObject* value = nullptr;
    mono_field_get_value(object, FieldOf(object, field), &value);
    return value;
}

// For a reference field Mono takes the object pointer itself as the value, while SetIntField has
// to pass the address of its int.
void SetObjectField(MonoObject* object, const char* field, MonoObject* value)
{
    mono_field_set_value(object, FieldOf(object, field), value);
}

// The field must be four bytes wide: Mono copies as many bytes as the field's type has and knows
// nothing of the size of the local.
int GetIntField(MonoObject* object, const char* field)
{
    int value = 0;
    mono_field_get_value(object, FieldOf(object, field), &value);
    return value;
}

void SetIntField(MonoObject* object, const char* field, int value)
{
    mono_field_set_value(object, FieldOf(object, field), &value);
}

void* NativePointerOf(MonoObject* wrapped)
{
    return GetWrappedNativePointer(wrapped);
}

std::vector<UInt8> WriteScriptFields(MonoBehaviour& behaviour, UInt32 flags)
{
    dynamic_array<UInt8> buffer;
    MemoryCacheWriter writer(buffer);
    BinaryWriteTransfer transfer(flags);
    transfer.GetStream().Init(writer);
    TransferScriptFields(transfer, behaviour.GetInstance(), behaviour.GetScriptClass(), behaviour.GetScriptCache());
    // The stream is finished before the buffer is copied, so the returned bytes are those of a
    // completed write.
    EXPECT_TRUE(transfer.GetStream().Finish());
    return std::vector<UInt8>(buffer.begin(), buffer.end());
}

// Succeeds only if the transfer did not fail and stopped exactly at the end of the data. If the
// fields take 16 bytes of a 20-byte input, the result is false, so leftover bytes count as an
// error.
bool ReadScriptFields(MonoBehaviour& behaviour, const std::vector<UInt8>& bytes, UInt32 flags)
{
    dynamic_array<UInt8> buffer;
    buffer.assign(bytes.data(), bytes.data() + bytes.size());
    MemoryCacheReader reader(buffer);
    BinaryReadTransfer transfer(flags);
    transfer.GetStream().Init(reader, 0, bytes.size());
    TransferScriptFields(transfer, behaviour.GetInstance(), behaviour.GetScriptClass(), behaviour.GetScriptCache());
    const size_t end = transfer.GetStream().End();
    return !transfer.HasFailed() && end == bytes.size();
}

void BuildScriptFieldTypeTree(MonoBehaviour& behaviour, TypeTree& root)
{
    TypeTreeBuilder builder(0, root);
    // The fields need a parent node to hang from; opening it here makes them the direct children
    // of root, which is where tests look for them.
    builder.BeginField("Base", "MonoBehaviour", nullptr, 0);
    TransferScriptFields(builder, behaviour.GetInstance(), behaviour.GetScriptClass(), behaviour.GetScriptCache());
    builder.EndField();
}

ByteImage& ByteImage::U8(UInt8 value)
{
    m_Bytes.push_back(value);
    return *this;
}

// Shifting puts the low byte first whatever the host's byte order: 0x11223344 becomes 44 33 22 11.
ByteImage& ByteImage::U32(UInt32 value)
{
    for (int i = 0; i < 4; ++i)
        m_Bytes.push_back((UInt8)(value >> (8 * i)));
    return *this;
}

ByteImage& ByteImage::I32(SInt32 value)
{
    return U32((UInt32)value);
}

// Copies the bit pattern instead of converting the number: 1.0f is 0x3F800000 and gives 00 00 80
// 3F.
ByteImage& ByteImage::F32(float value)
{
    UInt32 bits;
    std::memcpy(&bits, &value, 4);
    return U32(bits);
}

// The low half goes first, so the two 32-bit writes together form one little-endian 64-bit value.
ByteImage& ByteImage::F64(double value)
{
    UInt64 bits;
    std::memcpy(&bits, &value, 8);
    U32((UInt32)bits);
    return U32((UInt32)(bits >> 32));
}

// From an aligned start, "first" takes 12 bytes: a length of 5, five characters and three zeros.
// An empty string is just the four zero bytes of its length.
ByteImage& ByteImage::Str(const std::string& text)
{
    I32((SInt32)text.size());
    for (char c : text)
        U8((UInt8)c);
    return Align();
}

// Pads with zeros to the next multiple of four of the whole image: 9 bytes become 12, and 8 stay
// 8.
ByteImage& ByteImage::Align()
{
    while (m_Bytes.size() % 4)
        m_Bytes.push_back(0);
    return *this;
}

ByteImage& ByteImage::Bytes(const std::vector<UInt8>& bytes)
{
    m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
    return *this;
}
} // namespace ScriptSerializationTesting
