// A recording double of the text generator's ten calls, for the managed cache, validation and copy
// logic until the native layout registers them: each call records one line (read by
// CorvaTests.Native.TakeScriptedDoubleCalls). Its layout is a stand-in, not text layout: a
// successful populate (a text and a live font given) makes four vertices per character that is not
// white space, one character record per UTF-16 unit and one line per line feed plus one, with
// recognisable values; the extents it reports are those it was given.
#include <charconv>
#include <cstddef>
#include <string>

#include <mono/metadata/object.h>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Runtime/Text/Font.h"
#include "Tools/managed-test-host/ScriptedDoubles.h"

namespace
{
// Written straight into the memory of a managed array, so field order and size must equal the
// managed vertex struct's. The sizes add up as 12 for the position, 4 for the colour and 8 for the
// uv.
struct VertexRecord
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(VertexRecord) == 24);
struct CharacterRecord
{
    Vector2f cursor;
    float width;
};
// Two floats of cursor and one of width; padding or an added field would shift each element after
// the first in the managed array.
static_assert(sizeof(CharacterRecord) == 12);
struct LineRecord
{
    int start;
    int height;
};
static_assert(sizeof(LineRecord) == 8);

// The state behind one managed generator. Populate replaces it whole, the count getters read it,
// and the copy calls use its counts as their upper limit.
struct FakeGenerator
{
    int vertices = 0;
    int characters = 0;
    int lines = 0;
    Vector2f extents{0.0f, 0.0f};
};

std::string Number(float value)
{
    char text[32];
    // The shortest text that reads back as the same float, whatever the locale: 1.0 gives "1" and
    // 0.5 gives "0.5". No terminator is written, so the string is built from the two ends.
    const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    return std::string(text, end);
}

// Calls that need a generator come through here, and a missing one raises "GetRef". Init and
// Dispose do not, since they run with no record present.
FakeGenerator& Generator(MonoObject* self)
{
    return *GetHandleRecordOrRaise<FakeGenerator>(self, "GetRef");
}

void Init(MonoObject* self)
{
    // Recorded before the null test, so the line appears even when there is no object to attach a
    // generator to.
    RecordScriptedDoubleCall("Init");
    if (self)
        SetHandleObjectRecord(self, NewObjectWithLabel<FakeGenerator>(kMemFont));
}

void Dispose(MonoObject* self)
{
    void* record = self ? GetHandleObjectRecord(self) : nullptr;
    // A second Dispose, or one without a preceding Init, is written as "Dispose none", which lets
    // a test tell it from a real release.
    RecordScriptedDoubleCall(record ? "Dispose" : "Dispose none");
    if (!record)
        return;
    // The handle is cleared before the record is deleted, so the managed object never points at
    // freed memory. The label given to the delete must be the one used in Init.
    SetHandleObjectRecord(self, nullptr);
    DeleteObjectWithLabel(static_cast<FakeGenerator*>(record), kMemFont);
}

int Populate(MonoObject* self, MonoString* text, MonoObject* font, const ColorRGBAf* color, int fontSize, int fontStyle, int richText,
             int layoutMode, int textAnchor, const Vector2f* extents, const Vector2f* pivot)
{
    // Resolved before anything is recorded, so a call on a missing generator raises and leaves no
    // line.
    FakeGenerator& generator = Generator(self);
    // Null text is written as <null>, which keeps it distinct from empty text in the recorded
    // line.
    const std::string utf8 = text ? ScriptingStringToStd(text) : std::string("<null>");
    // A destroyed font's wrapper reaches the call as an object with no engine object behind it.
    const bool hasFont = ScriptingObjectToObject<Font>(font) != nullptr;
    // The font is written as "yes", "destroyed" (an object with no live font behind it) or "none"
    // (null). Rich text is reduced to 0 or 1, whatever non-zero value came in.
    RecordScriptedDoubleCall("Populate \"" + utf8 + "\" font " + (hasFont ? "yes" : font ? "destroyed" : "none") + " color " + Number(color->r) + " " +
                             Number(color->g) + " " + Number(color->b) + " " + Number(color->a) + " size " +
                             std::to_string(fontSize) + " style " + std::to_string(fontStyle) + " rich " +
                             std::to_string(richText != 0) + " mode " + std::to_string(layoutMode) + " anchor " +
                             std::to_string(textAnchor) + " extents " + Number(extents->x) + " " + Number(extents->y) +
                             " pivot " + Number(pivot->x) + " " + Number(pivot->y));
    // The old counts are dropped before the checks below, so a failed populate reports zero
    // vertices, characters and lines instead of the previous text's. The extents are kept even
    // then.
    generator = FakeGenerator();
    generator.extents = *extents;
    if (!text || !hasFont)
        return 0;
    // Lengths are in UTF-16 units, not in the bytes of the recorded text: a character stored as a
    // surrogate pair counts as two characters and eight vertices.
    const int length = mono_string_length(text);
    const mono_unichar2* units = mono_string_chars(text);
    generator.characters = length;
    // Starts at one, so empty text still has a line.
    generator.lines = 1;
    for (int i = 0; i < length; ++i)
    {
        const mono_unichar2 c = units[i];
        if (c == '\n')
            ++generator.lines;
        // For "a b", a line feed and "c", the five units give 5 characters, 2 lines and 12
        // vertices, as the space and the line feed add none. Only these three units are skipped; a
        // carriage return counts as visible.
        if (c != ' ' && c != '\n' && c != '\t')
            generator.vertices += 4;
    }
    return 1;
}

Rectf RectExtents(MonoObject* self)
{
    const FakeGenerator& generator = Generator(self);
    RecordScriptedDoubleCall("rectExtents");
    // The origin is fixed at zero; only the size repeats what Populate was given.
    return Rectf(0.0f, 0.0f, generator.extents.x, generator.extents.y);
}

int VertexCount(MonoObject* self)
{
    // The three count getters record nothing, unlike the rectangle getter above, so reading them
    // adds no lines for a test to expect.
    return Generator(self).vertices;
}

int CharacterCount(MonoObject* self)
{
    return Generator(self).characters;
}

int LineCount(MonoObject* self)
{
    return Generator(self).lines;
}

// Writes min(count, array length) records, element i holding i in its first field.
template <class Record>
int CopyCount(MonoObject* self, MonoArray* array, int count, const char* name)
{
    // A null array counts as length 0, so nothing is copied and the line still gets written.
    const int length = array ? ScriptingArrayLength(array) : 0;
    const int copied = count < length ? count : length;
    // The array's length comes first, then the number copied: 12 vertices into an array of 8 are
    // recorded as "GetVerts 8 8".
    RecordScriptedDoubleCall(std::string(name) + " " + std::to_string(length) + " " + std::to_string(copied));
    (void)self;
    return copied;
}

void GetVerts(MonoObject* self, MonoArray* array)
{
    const int copied = CopyCount<VertexRecord>(self, array, Generator(self).vertices, "GetVerts");
    // Returning here keeps the element pointer from being taken on a null or empty array.
    if (copied <= 0)
        return;
    VertexRecord* out = static_cast<VertexRecord*>(ScriptingArrayElementPtr(array, 0, sizeof(VertexRecord)));
    // Only the x position varies with the index; the rest is constant, so a test can recognise
    // both the order and the field layout.
    for (int i = 0; i < copied; ++i)
        out[i] = VertexRecord{Vector3f(float(i), 1.0f, 2.0f), ColorRGBA32(10, 20, 30, 40), Vector2f(0.5f, 0.25f)};
}

void GetCharacters(MonoObject* self, MonoArray* array)
{
    // The generator's own count is the limit, so elements beyond it in a longer array keep what
    // they held.
    const int copied = CopyCount<CharacterRecord>(self, array, Generator(self).characters, "GetCharacters");
    if (copied <= 0)
        return;
    CharacterRecord* out = static_cast<CharacterRecord*>(ScriptingArrayElementPtr(array, 0, sizeof(CharacterRecord)));
    for (int i = 0; i < copied; ++i)
        out[i] = CharacterRecord{Vector2f(float(i), 0.0f), 7.0f};
}

void GetLines(MonoObject* self, MonoArray* array)
{
    const int copied = CopyCount<LineRecord>(self, array, Generator(self).lines, "GetLines");
    if (copied <= 0)
        return;
    LineRecord* out = static_cast<LineRecord*>(ScriptingArrayElementPtr(array, 0, sizeof(LineRecord)));
    // The start is the line's index, not a character offset: the second line holds 1 wherever its
    // text begins.
    for (int i = 0; i < copied; ++i)
        out[i] = LineRecord{i, 16};
}

const InternalCallEntry kTextGeneratorDoubles[] = {
    {"CorvaEngine.TextGenerator::Init", (const void*)&Init},
    {"CorvaEngine.TextGenerator::Dispose", (const void*)&Dispose},
    {"CorvaEngine.TextGenerator::INTERNAL_CALL_Populate_Internal", (const void*)&Populate},
    {"CorvaEngine.TextGenerator::get_rectExtents", (const void*)&RectExtents},
    {"CorvaEngine.TextGenerator::get_vertexCount", (const void*)&VertexCount},
    {"CorvaEngine.TextGenerator::get_characterCount", (const void*)&CharacterCount},
    {"CorvaEngine.TextGenerator::get_lineCount", (const void*)&LineCount},
    {"CorvaEngine.TextGenerator::GetVerts", (const void*)&GetVerts},
    {"CorvaEngine.TextGenerator::GetCharacters", (const void*)&GetCharacters},
    {"CorvaEngine.TextGenerator::GetLines", (const void*)&GetLines},
};

struct AddTextGeneratorDoubles
{
    // Runs before main and only adds the table; the generator calls are installed later with the
    // other doubles.
    AddTextGeneratorDoubles() { AddScriptedDoubleTable(MakeInternalCallTable(kTextGeneratorDoubles)); }
} g_AddTextGeneratorDoubles;
} // namespace
