// The records of fonts, gradients and texture drawing as the runtime lays them out: the gradient
// keys and the texture draw record against the native records that read them in place, and the
// glyph record, which the font's calls convert field by field, at the offsets of its 52 bytes.
#include <gtest/gtest.h>

#include <cstddef>

#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/IMGUI/DrawTextureArguments.h"
#include "Runtime/Mono/Tests/ManagedLayout.h"

namespace
{
using MonoTesting::ExpectManagedLayout;

static_assert(sizeof(GradientColorKey) == 20, "a managed GradientColorKey is a colour and a time");
static_assert(sizeof(GradientAlphaKey) == 8, "a managed GradientAlphaKey is an alpha and a time");

TEST(FontAndGraphicsLayouts, GradientKeysMatchTheNativeKeys)
{
    ExpectManagedLayout("CorvaEngine", "GradientColorKey", sizeof(GradientColorKey),
                        {{"color", offsetof(GradientColorKey, color)}, {"time", offsetof(GradientColorKey, time)}});
    ExpectManagedLayout("CorvaEngine", "GradientAlphaKey", sizeof(GradientAlphaKey),
                        {{"alpha", offsetof(GradientAlphaKey, alpha)}, {"time", offsetof(GradientAlphaKey, time)}});
}

TEST(FontAndGraphicsLayouts, DrawTextureArgumentsMatchTheNativeRecord)
{
    ExpectManagedLayout("CorvaEngine", "DrawTextureArguments", sizeof(DrawTextureArguments),
                        {{"screenRect", offsetof(DrawTextureArguments, screenRect)},
                         {"texture", offsetof(DrawTextureArguments, texture)},
                         {"sourceRect", offsetof(DrawTextureArguments, sourceRect)},
                         {"leftBorder", offsetof(DrawTextureArguments, leftBorder)},
                         {"rightBorder", offsetof(DrawTextureArguments, rightBorder)},
                         {"topBorder", offsetof(DrawTextureArguments, topBorder)},
                         {"bottomBorder", offsetof(DrawTextureArguments, bottomBorder)},
                         {"color", offsetof(DrawTextureArguments, color)},
                         {"material", offsetof(DrawTextureArguments, material)}});
}

// Index, two rectangles of four floats, advance, size, style, then the flag and three bytes of
// padding: 4 + 16 + 16 + 4 + 4 + 4 + 4.
TEST(FontAndGraphicsLayouts, CharacterInfoIsFiftyTwoBytes)
{
    ExpectManagedLayout("CorvaEngine", "CharacterInfo", 52,
                        {{"index", 0},
                         {"uv", 4},
                         {"vert", 20},
                         {"width", 36},
                         {"size", 40},
                         {"style", 44},
                         {"flipped", 48}});
}
} // namespace
