// CorvaEngine.Font: creating fonts from scripts, their material, family names, glyph records and
// queries, and requests for glyphs in the font's texture.
#include "Runtime/Text/FontBindings.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <string>
#include <vector>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"

// The fields before it take 4 + 16 + 16 + 4 + 4 + 4 = 48 bytes and the frame number takes 4 more,
// so the flag sits at 52 here but at 48 in the managed struct. The two layouts differ, so arrays
// must be converted record by record and never copied as raw memory.
static_assert(offsetof(CharacterInfo, flipped) == 52, "the native record keeps its last-used frame before the flag");

ScriptingCharacterInfo CharacterInfoToScripting(const CharacterInfo& record)
{
    ScriptingCharacterInfo value{};
    // Record indices are relative to the font's start offset and may have wrapped below zero: code
    // 10 with offset 32 is stored as 4294967274 and reaches scripts as -22. The cast in
    // CharacterInfoFromScripting restores the same unsigned value.
    value.index = (SInt32)record.index;
    value.uv = record.uv;
    value.vert = record.vert;
    value.width = record.width;
    // A size of 0 stands for the font's own size, as AddCharacterRecord stores it, and is passed
    // on unchanged.
    value.size = record.size;
    value.style = record.style;
    value.flipped = record.flipped ? 1 : 0;
    return value;
}

CharacterInfo CharacterInfoFromScripting(const ScriptingCharacterInfo& value)
{
    // With its last-used frame at 0, a record does not count as in use for a texture rebuild until
    // a lookup stamps it with the current frame.
    CharacterInfo record;
    record.index = (UInt32)value.index;
    record.uv = value.uv;
    record.vert = value.vert;
    record.width = value.width;
    record.size = value.size;
    record.style = value.style;
    record.flipped = value.flipped != 0;
    return record;
}

namespace
{
Font& Self(MonoObject* self)
{
    return *ScriptingObjectToObjectOrRaise<Font>(self);
}

void Font_Internal_CreateFont(MonoObject* managed, MonoString* name)
{
    Font* font = CreateObjectForScript<Font>(managed, kMemFont);
    // A null name becomes an empty one. The temporary string lives until SetName returns, so the
    // pointer is valid during the call.
    if (font != nullptr)
        font->SetName(name != nullptr ? ScriptingStringToStd(name).c_str() : "");
}

MonoObject* Font_get_material(MonoObject* self)
{
    return ScriptingWrapperFor(Self(self).GetMaterial().Resolve());
}

void Font_set_material(MonoObject* self, MonoObject* material)
{
    Font& font = Self(self);
    // The font keeps a reference, not a raw pointer; Font_get_material resolves it on each read.
    font.SetMaterial(PPtrFromScriptingObject<Corva::Material>(material));
}

int Font_HasCharacter(MonoObject* self, unsigned short character)
{
    return BoolToScriptingBool(Self(self).HasCharacter(character, 0, 0));
}

MonoArray* Font_get_fontNames(MonoObject* self)
{
    const std::vector<std::string>& names = Self(self).GetFontNamesList();
    // Scripts get a new array, so changing its elements leaves the font alone until the array is
    // assigned back.
    MonoArray* array = ScriptingArrayNew(mono_get_string_class(), (int)names.size());
    for (size_t i = 0; i < names.size(); ++i)
        ScriptingArraySetObject(array, (int)i, (MonoObject*)CreateScriptingStringFromStd(names[i]));
    return array;
}

void Font_set_fontNames(MonoObject* self, MonoArray* names)
{
    Font& font = Self(self);
    std::vector<std::string> list;
    const int count = ScriptingArrayLength(names);
    list.reserve((size_t)count);
    for (int i = 0; i < count; ++i)
    {
        auto* name = (MonoString*)ScriptingArrayGetObject(names, i);
        // A null element becomes an empty string, which keeps the later names at their positions.
        list.push_back(name != nullptr ? ScriptingStringToStd(name) : std::string());
    }
    font.SetFontNames(list);
}

MonoArray* Font_get_characterInfo(MonoObject* self)
{
    const dynamic_array<CharacterInfo>& records = Self(self).GetCharacterRects();
    MonoArray* array =
        ScriptingArrayNew(GetScriptingManager()->GetCommonClasses().characterInfo, (int)records.size());
    auto* values = ScriptingArrayElements<ScriptingCharacterInfo>(array);
    for (size_t i = 0; i < records.size(); ++i)
        values[i] = CharacterInfoToScripting(records[i]);
    return array;
}

void Font_set_characterInfo(MonoObject* self, MonoArray* values)
{
    Font& font = Self(self);
    dynamic_array<CharacterInfo>& records = font.GetCharacterRects();
    const int count = ScriptingArrayLength(values);
    // The reference is to the font's own array, so the old records are replaced in place.
    records.clear();
    records.reserve((size_t)count);
    if (count > 0)
    {
        const auto* given = ScriptingArrayElements<ScriptingCharacterInfo>(values);
        for (int i = 0; i < count; ++i)
            records.push_back(CharacterInfoFromScripting(given[i]));
    }
    // The lookups hold positions in the record array, so they must be rebuilt once it has been
    // refilled, even when it is now empty.
    font.RebuildCharacterLookup();
}

// The request goes to the glyph texture as a text without format changes.
void Font_RequestCharactersInTexture(MonoObject* self, MonoString* characters, int size, int style)
{
    Font& font = Self(self);
    // The count is in UTF-16 units, and each unit is cached as its own character. A null string
    // counts as empty text.
    const int count = characters != nullptr ? (int)mono_string_length(characters) : 0;
    const UInt16* units = characters != nullptr ? (const UInt16*)mono_string_chars(characters) : nullptr;
    // This may rebuild the texture and run the scripts' rebuild callback before returning, so
    // glyph coordinates read earlier can be stale afterwards.
    font.CacheFontForText(units, count, Font::ClampRequestedFontSize(size), style, nullptr, 0);
}

// Only a glyph the texture holds is described; otherwise the output stays as the caller had it.
int Font_GetCharacterInfo(MonoObject* self, unsigned short character, ScriptingCharacterInfo* info, int size,
                          int style)
{
    Font& font = Self(self);
    // The same clamp as in Font_RequestCharactersInTexture, so that a query finds the glyph under
    // the size it was cached with.
    size = Font::ClampRequestedFontSize(size);
    if (!font.IsCharacterCached(character, size, style))
        return 0;
    Rectf vert, uv;
    bool flipped = false;
    font.GetCharacterRenderInfo(character, size, style, vert, uv, flipped);
    // Unlike the entries of Font_get_characterInfo, this holds the character code itself, and the
    // size below is the clamped one rather than 0 for the font's own size.
    info->index = character;
    info->uv = uv;
    info->vert = vert;
    info->width = font.GetCharacterWidth(character, size, style);
    info->size = size;
    info->style = style;
    info->flipped = flipped ? 1 : 0;
    return 1;
}

int Font_get_dynamic(MonoObject* self)
{
    return BoolToScriptingBool(Self(self).IsDynamic());
}

// The casts to void pointers drop the function types, so the compiler cannot check a signature
// against its managed declaration; change both together.
const InternalCallEntry kFontCalls[] = {
    {"CorvaEngine.Font::Internal_CreateFont", (const void*)&Font_Internal_CreateFont},
    {"CorvaEngine.Font::get_material", (const void*)&Font_get_material},
    {"CorvaEngine.Font::set_material", (const void*)&Font_set_material},
    {"CorvaEngine.Font::HasCharacter", (const void*)&Font_HasCharacter},
    {"CorvaEngine.Font::get_fontNames", (const void*)&Font_get_fontNames},
    {"CorvaEngine.Font::set_fontNames", (const void*)&Font_set_fontNames},
    {"CorvaEngine.Font::get_characterInfo", (const void*)&Font_get_characterInfo},
    {"CorvaEngine.Font::set_characterInfo", (const void*)&Font_set_characterInfo},
    {"CorvaEngine.Font::get_dynamic", (const void*)&Font_get_dynamic},
    {"CorvaEngine.Font::RequestCharactersInTexture", (const void*)&Font_RequestCharactersInTexture},
    {"CorvaEngine.Font::GetCharacterInfo", (const void*)&Font_GetCharacterInfo},
};
} // namespace

void AddFontBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kFontCalls));
}
