#pragma once
// What a control shows: text, an image and a tooltip. One shared native content is filled from the
// managed object on each call that takes content, so a native content never outlives the call.

#include "Runtime/Text/UTF16String.h"

struct GUIContent
{
    UTF16String text;
    UTF16String tooltip;
    // Instance ID of a texture; 0 is none.
    int image = 0;
};
