// The format stack under a sequence of tags: what each opening tag sets, that closing tags undo
// exactly their own push, and that a stray closing tag cannot take the text's own format away.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Text/FormatChange.h"

namespace
{
FormatChange Change(int flags, int size = 0, ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255), int material = 0)
{
    FormatChange change;
    change.flags = flags;
    change.size = size;
    change.color = color;
    change.material = material;
    return change;
}
} // namespace

TEST(FormatChange, OpeningTagsStackAndClosingTagsUnwind)
{
    std::vector<TextFormat> stack(1);
    stack[0].style = 0;
    stack[0].size = 16;
    const ColorRGBA32 red(255, 0, 0, 255);
    struct Step
    {
        FormatChange change;
        size_t depth;
        int style, size, material;
        ColorRGBA32 color;
    };
    const ColorRGBA32 white(255, 255, 255, 255);
    const Step steps[] = {
        {Change(kFormatBold), 2, 1, 16, 0, white},
        // A size tag keeps the bold above it; its colour field is ignored without the colour bit.
        {Change(kFormatSize, 30, red), 3, 1, 30, 0, white},
        {Change(kFormatItalic | kFormatColor, 99, red), 4, 3, 30, 0, red},
        {Change(kFormatMaterial, 0, white, 5), 5, 3, 30, 5, red},
        {Change(kFormatClosing | kFormatMaterial), 4, 3, 30, 0, red},
        {Change(kFormatClosing | kFormatItalic), 3, 1, 30, 0, white},
        {Change(kFormatClosing | kFormatSize), 2, 1, 16, 0, white},
        {Change(kFormatClosing | kFormatBold), 1, 0, 16, 0, white},
        // Nothing is open: the text's own format stays.
        {Change(kFormatClosing | kFormatBold), 1, 0, 16, 0, white},
    };
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i)
    {
        ApplyFormatChange(stack, steps[i].change);
        ASSERT_EQ(steps[i].depth, stack.size()) << "step " << i;
        EXPECT_EQ(steps[i].style, stack.back().style) << "step " << i;
        EXPECT_EQ(steps[i].size, stack.back().size) << "step " << i;
        EXPECT_EQ(steps[i].material, stack.back().material) << "step " << i;
        EXPECT_EQ(steps[i].color, stack.back().color) << "step " << i;
    }
}
