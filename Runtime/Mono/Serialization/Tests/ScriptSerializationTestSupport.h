#pragma once
// Script components made for serialization tests, the native side of the wrapped
// classes, byte images worked out field by field, and the transfers over memory.

#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Mono/ScriptingTypes.h"

class MonoBehaviour;
class TypeTree;

namespace ScriptSerializationTesting
{
// A script component without a game object, with a fresh instance of the script class.
MonoBehaviour& MakeScriptBehaviour(const char* className);
// The same for a script object class of the engine assembly (a skin).
MonoBehaviour& MakeEngineScriptBehaviour(const char* className);
MonoObject* InstanceOf(MonoBehaviour& behaviour);
MonoClass* ClassOf(const char* className);

// Instance methods and fields of a managed object.
MonoObject* CallMethod(MonoObject* object, const char* method, void** arguments = nullptr);
std::string CallString(MonoObject* object, const char* method);
MonoObject* GetObjectField(MonoObject* object, const char* field);
void SetObjectField(MonoObject* object, const char* field, MonoObject* value);
int GetIntField(MonoObject* object, const char* field);
void SetIntField(MonoObject* object, const char* field, int value);
// The native value behind a wrapped managed object.
void* NativePointerOf(MonoObject* wrapped);
template <class T>
T* NativeOf(MonoObject* wrapped)
{
    return static_cast<T*>(NativePointerOf(wrapped));
}

// The script fields alone, through the behaviour's cache.
std::vector<UInt8> WriteScriptFields(MonoBehaviour& behaviour, UInt32 flags = 0);
bool ReadScriptFields(MonoBehaviour& behaviour, const std::vector<UInt8>& bytes, UInt32 flags = 0);
void BuildScriptFieldTypeTree(MonoBehaviour& behaviour, TypeTree& root);

// Little-endian byte images with the stream's 4-byte alignment counted from the start.
class ByteImage
{
public:
    ByteImage& U8(UInt8 value);
    ByteImage& I32(SInt32 value);
    ByteImage& U32(UInt32 value);
    ByteImage& F32(float value);
    ByteImage& F64(double value);
    // Length, bytes, padding.
    ByteImage& Str(const std::string& text);
    ByteImage& Align();
    ByteImage& Bytes(const std::vector<UInt8>& bytes);
    const std::vector<UInt8>& Get() const { return m_Bytes; }

private:
    std::vector<UInt8> m_Bytes;
};
} // namespace ScriptSerializationTesting
