/*
 * Applies one rich-text tag to the format stack: opening tags push, closing tags pop.
 */
#include "Runtime/Text/FormatChange.h"

void ApplyFormatChange(std::vector<TextFormat>& stack, const FormatChange& change)
{
    if (stack.empty())
        return;
    if (change.flags & kFormatClosing)
    {
        if (stack.size() > 1)
            stack.pop_back();
        return;
    }
    TextFormat format = stack.back();
    // Style bits add up: italic inside bold gives 3, and popping brings back 1.
    format.style |= change.flags & (kFormatBold | kFormatItalic);
    if (change.flags & kFormatColor)
        format.color = change.color;
    if (change.flags & kFormatSize)
        format.size = change.size;
    if (change.flags & kFormatMaterial)
        format.material = change.material;
    stack.push_back(format);
}
