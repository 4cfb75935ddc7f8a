#pragma once
// The fonts the text tests lay out with: a static fixture font whose glyphs, rectangles and
// kerning are chosen here, and the classes a text-mesh cache needs (meshes besides fonts).

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Text/UTF16String.h"

class Font;

namespace TextTesting
{
// Font, texture, material, shader and mesh classes, once per test binary.
void EnsureTextClassesRegistered();

// The static fixture font: size 10, line spacing 12, ascent 8, kerning factor 1.
//   'a' advance 6, quad (1, -1, 4, -6), uv (0, 0.5, 0.25, 0.25)
//   'b' advance 7, quad (0, -2, 6, -5), uv (0.25, 0.5, 0.25, 0.25), stored transposed
//   'c' advance 5, quad (0, 0, 5, -8), uv (0.5, 0.5, 0.25, 0.25)
//   'W' advance 11, quad (0, 0, 11, -8), uv (0.75, 0.5, 0.25, 0.25)
//   ' ' advance 4
//   kerning ('a', 'b') -1.5
constexpr float kFixtureLineHeight = 12.0f;
constexpr float kFixtureAscent = 8.0f;
class FixtureFont
{
public:
    FixtureFont();
    ~FixtureFont();
    FixtureFont(const FixtureFont&) = delete;
    FixtureFont& operator=(const FixtureFont&) = delete;
    Font& font() { return *m_Font; }

private:
    Font* m_Font = nullptr;
};

UTF16String Text(const std::u16string& text);
} // namespace TextTesting
