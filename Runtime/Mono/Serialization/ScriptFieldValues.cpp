/*
 * Converts single script values between managed storage, the stream and the type tree. Plain kinds
 * are driven by one table of type names and sizes, which the writer, the converter and the tree
 * builder share, so the three have to agree on layout and order. Lengths read from a stream pass
 * through ReadScriptFieldCount before memory is sized by them, except where an active resource
 * image leaves the string to the transfer. Strings end with an alignment on both sides, and
 * managed references are stored through the collector's write barrier.
 */
#include "Runtime/Mono/Serialization/ScriptFieldValues.h"

#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommands.h"
#include "Runtime/Mono/Serialization/ScriptingObjectFromInstanceID.h"
#include "Runtime/Serialize/Streams/CacheReaderBase.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

namespace
{
constexpr UInt32 kVectorNodeFlag = 0x200000;
constexpr UInt32 kBitFieldBitsFlags = 0x400001;
constexpr UInt32 kImmediateIntegration = 0x800000;
constexpr int kAsciiChunk = 256;

// Indexed directly by value kind, so the rows must stay in the order of the kind constants. The
// size is also the number of bytes copied to and from managed storage: the two ColorRGBA rows
// differ in it, 16 for four floats and 4 for four packed bytes.
const ScriptPlainKindInfo kPlainKinds[kScriptValuePlainKindCount] = {
    {"UInt8", 1},       {"int", 4},        {"float", 4},        {"double", 8},        {"Vector3f", 12},
    {"Vector2f", 8},    {"Vector4f", 16},  {"Rectf", 16},       {"Quaternionf", 16},  {"Matrix4x4f", 64},
    {"AABB", 24},       {"ColorRGBA", 16}, {"ColorRGBA", 4},    {"BitField", 4},
};

// Row digit first, then column, in the order WriteScriptPlainValue emits the floats: e01 is the
// second one written and comes from m[4] in storage.
const char* const kMatrixNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                      "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};

void FloatChildren(TypeTreeBuilder& builder, const char* const* names, int count)
{
    for (int i = 0; i < count; ++i)
        AddScriptTypeTreeLeaf(builder, names[i], "float", 4, 0);
}

// Simple numbers become one leaf; the other kinds become a node whose children must follow the
// order of the bytes in the stream. The flags passed in go on the outer node, while children are
// given only flags of their own.
void BuildPlainTypeTree(TypeTreeBuilder& builder, int kind, const char* name, UInt32 metaFlags)
{
    static const char* const kXYZW[] = {"x", "y", "z", "w"};
    static const char* const kRect[] = {"x", "y", "width", "height"};
    static const char* const kRGBA[] = {"r", "g", "b", "a"};
    const ScriptPlainKindInfo& info = kPlainKinds[kind];
    switch (kind)
    {
    case kScriptValueByte:
    case kScriptValueInt:
    case kScriptValueFloat:
    case kScriptValueDouble:
        AddScriptTypeTreeLeaf(builder, name, info.typeName, info.size, metaFlags);
        return;
    default:
        break;
    }
    if (kind == kScriptValueVector3 || kind == kScriptValueVector2 || kind == kScriptValueVector4 ||
        kind == kScriptValueQuaternion)
    {
        builder.BeginField(name, info.typeName, nullptr, metaFlags | kVectorNodeFlag);
        // The child count follows from the size: Vector2f has 8 / 4 = 2 children, x and y, and
        // Quaternionf 16 / 4 = 4, up to w.
        FloatChildren(builder, kXYZW, info.size / 4);
        builder.EndField();
        return;
    }
    builder.BeginField(name, info.typeName, nullptr, metaFlags);
    switch (kind)
    {
    case kScriptValueRect:
        builder.SetVersion(2);
        FloatChildren(builder, kRect, 4);
        break;
    case kScriptValueMatrix4x4:
        FloatChildren(builder, kMatrixNames, 16);
        break;
    case kScriptValueBounds:
        builder.BeginField("m_Center", "Vector3f", nullptr, 0);
        FloatChildren(builder, kXYZW, 3);
        builder.EndField();
        builder.BeginField("m_Extent", "Vector3f", nullptr, 0);
        FloatChildren(builder, kXYZW, 3);
        builder.EndField();
        break;
    case kScriptValueColor:
        FloatChildren(builder, kRGBA, 4);
        break;
    case kScriptValueColor32:
        // The four colour bytes are described as a single 4-byte leaf, unlike the float colour
        // with its four children.
        AddScriptTypeTreeLeaf(builder, "rgba", "unsigned int", 4, 0);
        break;
    case kScriptValueLayerMask:
        builder.SetVersion(2);
        AddScriptTypeTreeLeaf(builder, "m_Bits", "unsigned int", 4, kBitFieldBitsFlags);
        break;
    default:
        break;
    }
    builder.EndField();
}

void BuildStringTypeTree(TypeTreeBuilder& builder, const char* name, UInt32 metaFlags)
{
    builder.BeginField(name, "string", nullptr, metaFlags);
    builder.BeginArray("Array", "Array", nullptr, 1);
    AddScriptTypeTreeLeaf(builder, "data", "char", 1, 0);
    builder.EndArray();
    // Matches the alignment WriteScriptString and the readers do after the characters; without it
    // the tree would place the next field too early.
    builder.Align();
    builder.EndField();
}
} // namespace

const ScriptPlainKindInfo& GetScriptPlainKindInfo(int kind)
{
    return kPlainKinds[kind];
}

// Storage must hold the full size the table gives for the kind, since that many bytes are read
// from it.
void WriteScriptPlainValue(CacheStreamWriter& stream, int kind, const void* storage)
{
    if (kind == kScriptValueMatrix4x4)
    {
        const float* m = static_cast<const float*>(storage);
        // Storage is column by column and the stream row by row, so row 0 is taken from m[0],
        // m[4], m[8] and m[12]. ConvertScriptPlainValue applies the same index the other way
        // round.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                stream.Write(m[row + 4 * column]);
        return;
    }
    stream.WriteDirect(storage, (size_t)kPlainKinds[kind].size);
}

void ConvertScriptPlainValue(int kind, bool isBoolean, const void* streamForm, void* storage)
{
    if (kind == kScriptValueMatrix4x4)
    {
        const float* rows = static_cast<const float*>(streamForm);
        float* m = static_cast<float*>(storage);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                m[row + 4 * column] = rows[row * 4 + column];
        return;
    }
    // Any nonzero byte is stored as 1, so a stream byte of 7 becomes true in its usual form. The
    // flag is needed because booleans share the byte kind with ordinary bytes, which must keep
    // their value.
    if (isBoolean)
    {
        *static_cast<UInt8*>(storage) = *static_cast<const UInt8*>(streamForm) != 0;
        return;
    }
    std::memcpy(storage, streamForm, (size_t)kPlainKinds[kind].size);
}

void AddScriptTypeTreeLeaf(TypeTreeBuilder& builder, const char* name, const char* type, int byteSize,
                           UInt32 metaFlags)
{
    builder.BeginField(name, type, nullptr, metaFlags);
    // The size has to be set between BeginField and EndField, while the new leaf is still the
    // current node.
    builder.GetCurrentNode()->m_ByteSize = byteSize;
    builder.EndField();
}

void BuildScriptValueTypeTree(TypeTreeBuilder& builder, const ScriptFieldCommand& command, const char* name,
                              UInt32 metaFlags)
{
    const int kind = command.valueKind;
    if (IsPlainScriptValueKind(kind))
    {
        BuildPlainTypeTree(builder, kind, name, metaFlags);
        return;
    }
    if (kind == kScriptValueString)
    {
        BuildStringTypeTree(builder, name, metaFlags);
        return;
    }
    if (kind == kScriptValueReference)
    {
        const std::string typeName = MakeManagedPPtrTypeName(command.klass);
        builder.BeginField(name, typeName.c_str(), nullptr, metaFlags);
        // A placeholder: the builder needs a variable to describe the reference's nodes, and no
        // real object is involved.
        SInt32 instanceID = 0;
        builder.TransferPPtr(instanceID);
        builder.EndField();
    }
}

bool ReadScriptFieldCount(BinaryReadTransfer& transfer, const ScriptFieldCommand& command, size_t minimumElementSize,
                          const char* what, SInt32& count)
{
    CacheStreamReader& stream = transfer.GetStream();
    SInt32 value = 0;
    stream.Read(value);
    // A minimum size of zero counts as one byte, otherwise the product below would be zero and any
    // count would pass.
    const UInt64 elementSize = minimumElementSize ? minimumElementSize : 1;
    // The sign is tested before the cast, as a negative count would turn into a huge unsigned one.
    // The product is taken in 64 bits: 0x40000000 elements of 16 bytes would wrap to 0 in 32 bits
    // and seem to fit. On failure count is left untouched.
    if (!stream.IsOutOfBounds() && value >= 0 && (UInt64)value * elementSize <= stream.GetRemaining())
    {
        count = value;
        return true;
    }
    // Only a bad count is logged. When the stream ended while the count itself was being read,
    // value means nothing and the failure is just marked.
    if (!stream.IsOutOfBounds())
    {
        MonoClass* declaring = command.field ? mono_field_get_parent(command.field) : nullptr;
        const char* className = declaring ? mono_class_get_name(declaring) : "";
        ErrorString(FormatString("Refusing script field '%s' of class '%s' in '%s': %s %d does not fit in the %zu "
                                 "bytes left",
                                 command.name ? command.name : "", className ? className : "",
                                 stream.GetCacher() ? stream.GetCacher()->GetPathName().c_str() : "", what, (int)value,
                                 stream.GetRemaining()));
    }
    stream.MarkFailed();
    return false;
}

void WriteScriptString(BinaryWriteTransfer& transfer, MonoString* string)
{
    CacheStreamWriter& stream = transfer.GetStream();
    if (string)
    {
        // Most script text is ASCII: its UTF-8 form is one byte per code unit, written without a
        // conversion buffer from the heap.
        const int length = mono_string_length(string);
        const mono_unichar2* units = mono_string_chars(string);
        char ascii[kAsciiChunk];
        // Longer strings and those with a unit outside ASCII fall through to the general
        // conversion below. Nothing has been written by then, so the stream holds no partial
        // string.
        if (length <= kAsciiChunk && CopyUTF16ToASCII(ascii, (const unsigned short*)units, length))
        {
            // The prefix counts bytes, which here equal the code units: "list" is written as 4 and
            // four characters. For "hé" the general path must write 3, because é takes two bytes.
            stream.Write((SInt32)length);
            stream.WriteDirect(ascii, (size_t)length);
            transfer.Align();
            return;
        }
    }
    // Stays empty for a null string or a failed conversion, so both are written as length 0 and
    // the reader cannot tell them from an empty string.
    std::string text;
    if (string)
    {
        MonoError error;
        char* utf8 = mono_string_to_utf8_checked(string, &error);
        if (mono_error_ok(&error) && utf8)
            text = utf8;
        else
            mono_error_cleanup(&error);
        // The converted buffer belongs to the caller and must go back through mono_free once its
        // text has been copied.
        if (utf8)
            mono_free(utf8);
    }
    transfer.TransferString(text);
    transfer.Align();
}

MonoString* ScriptStringForUTF8(MonoString* current, const char* text, size_t size)
{
    // One pass finds whether the text is ASCII and, when the lengths agree, whether the field's
    // string holds it already. Only ASCII is compared: there one byte is one code unit, while a
    // byte above 0x7F that equals a code unit is not that character.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    const mono_unichar2* units = nullptr;
    // units stays null when the lengths differ, which also keeps the comparison loop from indexing
    // past the end of the current string.
    if (current && (size_t)mono_string_length(current) == size)
        units = mono_string_chars(current);
    bool same = units != nullptr;
    size_t ascii = 0;
    // Stops at the first byte outside ASCII, so ascii == size afterwards means the whole text is
    // ASCII. An empty text passes at once.
    while (ascii < size && bytes[ascii] < 0x80)
    {
        same = same && units[ascii] == bytes[ascii];
        ++ascii;
    }
    if (ascii == size)
    {
        // Handing back the same object means the caller stores the reference the field already
        // had. "abc" over "abc" ends here, while "abd" over "abc" goes on to a new string.
        if (same)
            return current;
        if (size == 0)
            return mono_string_empty(mono_domain_get());
        if (size <= 0x7FFFFFFF)
        {
            // ASCII widens to UTF-16 unit by unit, straight into the new string, which holds no
            // references yet, so its characters are written in place.
            if (MonoString* string = mono_string_new_size(mono_domain_get(), (int32_t)size))
            {
                mono_unichar2* characters = mono_string_chars(string);
                for (size_t i = 0; i < size; ++i)
                    characters[i] = bytes[i];
                return string;
            }
        }
    }
    else if (!IsValidUTF8(text, size))
    {
        // Text that is not UTF-8 reads as the empty string.
        return current && mono_string_length(current) == 0 ? current : mono_string_empty(mono_domain_get());
    }
    // Reached by valid UTF-8 with characters beyond ASCII, and by ASCII text for which no string
    // was made above.
    return ScriptingStringNewLen(text, (int)size);
}

bool ReadScriptStringBytes(BinaryReadTransfer& transfer, const ScriptFieldCommand& command, std::string& text)
{
    CacheStreamReader& stream = transfer.GetStream();
    // With an active resource image the transfer finds the characters itself, so the length check
    // and the direct read below do not apply.
    if (stream.HasActiveResourceImage())
        transfer.TransferString(text);
    else
    {
        SInt32 length;
        if (!ReadScriptFieldCount(transfer, command, 1, "string length", length))
        {
            text.clear();
            return false;
        }
        // Sized only after the length was checked against the bytes left, so a corrupt length
        // cannot ask for a huge buffer.
        text.resize((size_t)length);
        if (length > 0)
            stream.ReadDirect(text.data(), (size_t)length);
    }
    transfer.Align();
    if (!IsValidUTF8(text.data(), text.size()))
        text.clear();
    return true;
}

MonoString* ReadScriptString(BinaryReadTransfer& transfer, const ScriptFieldCommand& command, MonoString* current,
                             bool& refused)
{
    CacheStreamReader& stream = transfer.GetStream();
    // Set before any return, so refused is true only for a length that ReadScriptFieldCount turned
    // down. Other failures show as a null result with refused still false.
    refused = false;
    if (stream.HasActiveResourceImage())
    {
        std::string text;
        ReadScriptStringBytes(transfer, command, text);
        return transfer.HasFailed() ? nullptr : ScriptStringForUTF8(current, text.data(), text.size());
    }
    SInt32 length;
    if (!ReadScriptFieldCount(transfer, command, 1, "string length", length))
    {
        refused = true;
        return nullptr;
    }
    // The bytes are taken where they lie in the stream's block when they can be; the string is
    // made before the alignment may move the stream to another block.
    MonoString* string = nullptr;
    // Three routes, cheapest first: bytes in place, a stack buffer for up to 256 bytes, then a
    // heap buffer. An empty string skips the in-place read and takes the stack route without
    // reading, so "" is still made by ScriptStringForUTF8 and is not null.
    if (const UInt8* bytes = length > 0 ? stream.ReadInPlace((size_t)length) : nullptr)
        string = ScriptStringForUTF8(current, reinterpret_cast<const char*>(bytes), (size_t)length);
    else if (length <= kAsciiChunk)
    {
        char bytesRead[kAsciiChunk];
        if (length > 0)
            stream.ReadDirect(bytesRead, (size_t)length);
        if (!transfer.HasFailed())
            string = ScriptStringForUTF8(current, bytesRead, (size_t)length);
    }
    else
    {
        std::string text((size_t)length, '\0');
        stream.ReadDirect(text.data(), text.size());
        if (!transfer.HasFailed())
            string = ScriptStringForUTF8(current, text.data(), text.size());
    }
    transfer.Align();
    // Tested again because the alignment can fail too; a string already made is then dropped.
    return transfer.HasFailed() ? nullptr : string;
}

MonoObject* ResolveScriptFieldReference(int instanceID, UInt32 transferFlags, MonoClass* expectedClass)
{
    // The flag in the transfer's flags chooses between loading and integrating at once and the
    // ordinary resolution.
    MonoObject* object = ScriptingObjectFromInstanceID(instanceID, (transferFlags & kImmediateIntegration) != 0);
    // A file may name any object: one of another class than the field's would break the code that
    // relies on the field's type.
    if (object && expectedClass && !mono_object_isinst(object, expectedClass))
        return nullptr;
    return object;
}

int ScriptFieldReferenceInstanceID(MonoObject* object)
{
    // A null reference is ID 0, the value ScriptingObjectFromInstanceID turns back into null.
    return object ? ScriptingObjectGetInstanceID(object) : 0;
}

void StoreScriptReference(void* slot, MonoObject* value)
{
    // A plain assignment would bypass the garbage collector, which relies on the barrier to learn
    // of references newly stored in older objects.
    mono_gc_wbarrier_generic_store(slot, value);
}
