#pragma once
// The managed CharacterInfo as scripts hold it: the font's glyph record without the last-used
// frame, 52 bytes, the flag at offset 48 followed by three bytes of padding.

#include <cstddef>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Math/Rect.h"

struct CharacterInfo;

struct ScriptingCharacterInfo
{
    SInt32 index;
    Rectf uv;
    Rectf vert;
    float width;
    SInt32 size;
    SInt32 style;
    UInt8 flipped;
    UInt8 padding[3];
};
static_assert(sizeof(ScriptingCharacterInfo) == 52, "the managed CharacterInfo is 52 bytes");
static_assert(offsetof(ScriptingCharacterInfo, width) == 36, "the advance follows the two rectangles");
static_assert(offsetof(ScriptingCharacterInfo, flipped) == 48, "the managed CharacterInfo's flag is at 48");

ScriptingCharacterInfo CharacterInfoToScripting(const CharacterInfo& record);
// The last-used frame starts at 0, as for a record read from a file.
CharacterInfo CharacterInfoFromScripting(const ScriptingCharacterInfo& value);
