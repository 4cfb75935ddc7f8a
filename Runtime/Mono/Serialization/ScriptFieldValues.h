#pragma once
// The single-value forms shared by field and element routines: engine value types, strings and
// references, in the stream and in the type tree.

#include <string>

#include "Runtime/Mono/Serialization/ScriptFieldCommand.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class CacheStreamReader;
class CacheStreamWriter;
class TypeTreeBuilder;

struct ScriptPlainKindInfo
{
    const char* typeName;
    // Bytes of the managed storage and of the stream form.
    int size;
};
const ScriptPlainKindInfo& GetScriptPlainKindInfo(int kind);

// A plain value between its managed storage and the stream (matrices travel row by row).
void WriteScriptPlainValue(CacheStreamWriter& stream, int kind, const void* storage);
// Converts one value in stream form into managed storage; a boolean byte becomes 0 or 1.
void ConvertScriptPlainValue(int kind, bool isBoolean, const void* streamForm, void* storage);

// The type-tree node of one value of the command's kind (the "data" node of arrays).
void BuildScriptValueTypeTree(TypeTreeBuilder& builder, const ScriptFieldCommand& command, const char* name,
                              UInt32 metaFlags);
void AddScriptTypeTreeLeaf(TypeTreeBuilder& builder, const char* name, const char* type, int byteSize,
                           UInt32 metaFlags);

// Reads a count and checks it against the bytes left; a bad one is logged with the script class and
// field, the stream is marked failed and false comes back.
bool ReadScriptFieldCount(BinaryReadTransfer& transfer, const ScriptFieldCommand& command, size_t minimumElementSize,
                          const char* what, SInt32& count);

// The string form: length, UTF-8 bytes, alignment. Null and unconvertible strings are empty.
void WriteScriptString(BinaryWriteTransfer& transfer, MonoString* string);
// The string a field gets for the UTF-8 bytes read: its current string when that holds the same
// text (strings are immutable, so unchanged text costs no allocation), else a new one; ASCII is
// widened straight into the new string, other text takes the runtime's conversion, and bytes that
// are not UTF-8 give the empty string.
MonoString* ScriptStringForUTF8(MonoString* current, const char* text, size_t size);
// False when the length was refused; text that is not UTF-8 reads as empty.
bool ReadScriptStringBytes(BinaryReadTransfer& transfer, const ScriptFieldCommand& command, std::string& text);
// The managed string read for a field holding current; null when the stream failed (refused
// tells a refused length).
MonoString* ReadScriptString(BinaryReadTransfer& transfer, const ScriptFieldCommand& command, MonoString* current,
                             bool& refused);

// The managed object for a reference read or remapped into a field of the expected class; an
// object of any other class reads as null.
MonoObject* ResolveScriptFieldReference(int instanceID, UInt32 transferFlags, MonoClass* expectedClass);
int ScriptFieldReferenceInstanceID(MonoObject* object);

// Stores a managed reference into storage that lives in a managed object, array or stack slot.
void StoreScriptReference(void* slot, MonoObject* value);
