// CorvaEngine.TextGenerator: the native layout behind each managed generator, and bulk copies of
// its results into the managed lists' arrays.
#include <algorithm>
#include <cstring>
#include <string>

#include <mono/metadata/object.h>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextGenerator.h"

namespace
{
// Shared entry for the calls that need a live record. The dereference relies on
// GetHandleRecordOrRaise not coming back without one, so callers use the reference with no test of
// their own.
TextGenerator& Self(MonoObject* self)
{
    return *GetHandleRecordOrRaise<TextGenerator>(self, "GetRef");
}

// The managed object owns the new record through its handle until Dispose clears it. A null self
// allocates nothing, since there would be nowhere to keep the pointer.
void TextGenerator_Init(MonoObject* self)
{
    if (self != nullptr)
        SetHandleObjectRecord(self, NewObjectWithLabel<TextGenerator>(kMemFont));
}

// The record reference is cleared before the record goes, so a second call (or the finaliser
// after an explicit one) finds nothing to free.
void TextGenerator_Dispose(MonoObject* self)
{
    // Read directly and not through Self, so that a null object or one already disposed of ends
    // quietly instead of raising.
    void* record = self != nullptr ? GetHandleObjectRecord(self) : nullptr;
    if (record == nullptr)
        return;
    SetHandleObjectRecord(self, nullptr);
    // The label has to be the one Init allocated under, kMemFont.
    DeleteObjectWithLabel(static_cast<TextGenerator*>(record), kMemFont);
}

// The colour, extents and pivot arrive as addresses and are dereferenced untested, so the managed
// caller must pass real storage for all three.
int TextGenerator_Populate(MonoObject* self, MonoString* text, MonoObject* font, const ColorRGBAf* color, int fontSize,
                           int fontStyle, int richText, int fitMode, int anchor, const Vector2f* extents,
                           const Vector2f* pivot)
{
    TextGenerator& generator = Self(self);
    // A null string is laid out as an empty text. The local string owns the bytes that c_str lends
    // to Populate, so it has to live until that call returns.
    const std::string utf8 = text != nullptr ? ScriptingStringToStd(text) : std::string();
    // A destroyed font's wrapper still exists but has no live font behind it: null here.
    Font* native = ScriptingObjectToObject<Font>(font);
    // The length is capped before the cast, because a size above 0x7fffffff would not fit an int.
    const bool populated = generator.Populate(utf8.c_str(), (int)std::min<size_t>(utf8.size(), 0x7fffffff), native,
                                              ColorRGBAfToRGBA32(*color), fontSize, fontStyle,
                                              ScriptingBoolToBool(richText), fitMode, anchor, *extents, *pivot);
    return BoolToScriptingBool(populated);
}

// The origin is fixed at 0, 0 and only the size comes from the generator. Unlike the counts, the
// extents are not gated on a successful populate; before the first one they are 0 by 0.
Rectf TextGenerator_get_rectExtents(MonoObject* self)
{
    const Vector2f& extents = Self(self).GetExtents();
    return Rectf(0.0f, 0.0f, extents.x, extents.y);
}

int TextGenerator_get_vertexCount(MonoObject* self)
{
    return Self(self).GetVertexCount();
}

int TextGenerator_get_characterCount(MonoObject* self)
{
    return Self(self).GetCharacterCount();
}

int TextGenerator_get_lineCount(MonoObject* self)
{
    return Self(self).GetLineCount();
}

// Copies min(array length, count) records as raw memory (the managed records have the same
// layout); answers that number.
template <class Record>
int CopyInto(MonoArray* array, const Record* records, int count)
{
    // A null array counts as length 0, so it copies nothing and answers 0.
    const int length = array != nullptr ? ScriptingArrayLength(array) : 0;
    // With 8 records, an array of 10 receives 8 and its last two elements stay untouched; an array
    // of 4 receives the first 4. The outer max turns a negative count into 0 before it reaches the
    // size_t cast.
    const int copied = std::max(0, std::min(length, count));
    if (copied > 0)
        std::memcpy(ScriptingArrayElementPtr(array, 0, sizeof(Record)), records, (size_t)copied * sizeof(Record));
    return copied;
}

// The element size is taken from the record pointer, not from the array, so the managed array must
// really hold vertices of that layout.
int TextGenerator_GetVerts(MonoObject* self, MonoArray* vertices)
{
    const TextGenerator& generator = Self(self);
    return CopyInto(vertices, generator.GetVertices(), generator.GetVertexCount());
}

int TextGenerator_GetCharacters(MonoObject* self, MonoArray* characters)
{
    const TextGenerator& generator = Self(self);
    return CopyInto(characters, generator.GetCharacters(), generator.GetCharacterCount());
}

// A line record is two 32-bit integers with no object reference in it, so the raw copy needs no
// garbage collector write barrier.
int TextGenerator_GetLines(MonoObject* self, MonoArray* lines)
{
    const TextGenerator& generator = Self(self);
    return CopyInto(lines, generator.GetLines(), generator.GetLineCount());
}

// The casts to const void* erase the signatures, so the compiler cannot check them: a change to a
// function's parameters or result must be made in the managed declaration of the same name too.
const InternalCallEntry kTextGeneratorCalls[] = {
    {"CorvaEngine.TextGenerator::Init", (const void*)&TextGenerator_Init},
    {"CorvaEngine.TextGenerator::Dispose", (const void*)&TextGenerator_Dispose},
    {"CorvaEngine.TextGenerator::INTERNAL_CALL_Populate_Internal", (const void*)&TextGenerator_Populate},
    {"CorvaEngine.TextGenerator::get_rectExtents", (const void*)&TextGenerator_get_rectExtents},
    {"CorvaEngine.TextGenerator::get_vertexCount", (const void*)&TextGenerator_get_vertexCount},
    {"CorvaEngine.TextGenerator::get_characterCount", (const void*)&TextGenerator_get_characterCount},
    {"CorvaEngine.TextGenerator::get_lineCount", (const void*)&TextGenerator_get_lineCount},
    {"CorvaEngine.TextGenerator::GetVerts", (const void*)&TextGenerator_GetVerts},
    {"CorvaEngine.TextGenerator::GetCharacters", (const void*)&TextGenerator_GetCharacters},
    {"CorvaEngine.TextGenerator::GetLines", (const void*)&TextGenerator_GetLines},
};
} // namespace

void AddTextGeneratorBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kTextGeneratorCalls));
}
