#pragma once
// The default GUI skin of the engine's resource file: the script object at local ID 11000 (a
// "GUISkin" of the engine assembly) on its script asset at 12001, every standard style with white
// text in each state, laid out for controls drawn without background artwork (the resource file
// ships no skin textures), no custom styles and the default text-editing settings.

#include <vector>

#include "Runtime/Core/BaseTypes.h"

constexpr SInt64 kDefaultSkinID = 11000;
constexpr SInt64 kDefaultSkinScriptID = 12001;

// The script fields of the skin as the script-field serializer reads them after the behaviour's
// own fields: the font reference (none), the twenty styles, the custom styles, the settings.
std::vector<UInt8> DefaultSkinFieldBytes();
