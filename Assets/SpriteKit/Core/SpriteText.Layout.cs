// Sprite text layout: the string as given becomes the plain text (colour tags removed) and the
// display text (tags removed, tabs expanded, wrapped, masked, cut to one line), with a colour per
// display character and a record of every line break wrapping made. Wrapping measures in the
// display builder's positions throughout and records each break at its plain-text position, so
// tags and earlier breaks neither move later breaks nor misplace carets.
using System;
using System.Globalization;
using System.Text;
using CorvaEngine;

public partial class SpriteText
{
    // The wrap step's state for one layout.
    float wrapLimit;
    float room;
    int breakOut;      // display builder position of the last whitespace
    int breakIn;       // its plain-text position
    int lineStart;     // display builder position of the current line's first character

    float WidthLimit
    {
        get { return maxWidthInPixels ? maxWidth * worldUnitsPerScreenPixel : maxWidth; }
    }

    bool Wrapping { get { return maxWidth > 0f && multiline; } }

    char MaskChar { get { return maskingCharacter[0]; } }

    public void LayoutText(string s)
    {
        colorStarts.Clear();
        tagPositions.Clear();
        tagColors.Clear();
        newlineInserts.Clear();
        wrapLimit = WidthLimit;
        room = wrapLimit;
        breakOut = -1;
        breakIn = -1;
        lineStart = 0;
        text = s;
        if (string.IsNullOrEmpty(s) || font == null)
        {
            plainText = "";
            displayText = "";
            return;
        }
        if (s.IndexOf('\t') >= 0)
            s = s.Replace("\t", tabSpaces ?? "");
        if (parseColorTags)
            for (int opener = 0; opener < 2; ++opener)
                for (int at = s.IndexOf(colorTagOpeners[opener], 0, StringComparison.Ordinal); at >= 0;
                     at = at + 1 < s.Length ? s.IndexOf(colorTagOpeners[opener], at + 1, StringComparison.Ordinal) : -1)
                    tagPositions.Add(at);
        if (string.IsNullOrEmpty(maskingCharacter))
            maskingCharacter = kDefaultMask;
        if (tagPositions.Count == 0)
            LayoutPlain(s);
        else
            LayoutTagged(s);
    }

    void LayoutPlain(string s)
    {
        plainText = s;
        displayBuilder.Length = 0;
        if (Wrapping)
        {
            for (int i = 0; i < s.Length; ++i)
                WrapStep(s[i], i, i > 0 ? s[i - 1] : '\0', i > 0);
            displayText = displayBuilder.ToString();
        }
        else if (password)
        {
            displayBuilder.Append(MaskChar, s.Length);
            displayText = displayBuilder.ToString();
        }
        else
        {
            displayBuilder.Append(s);
            displayText = s;
        }
        if (!multiline)
        {
            ApplySingleLineAndMask();
            displayText = displayBuilder.ToString();
        }
        if (charColors.Length < displayText.Length)
            charColors = new Color[displayText.Length];
        for (int i = 0; i < charColors.Length; ++i)
            charColors[i] = color;
        forceRebuild = true;
    }

    void LayoutTagged(string s)
    {
        tagPositions.Sort();
        tagPositions.Add(-1);
        displayBuilder.Length = 0;
        plainBuilder.Length = 0;
        int cursor = 0, tag = 0;
        bool wrapping = Wrapping;
        while (cursor < s.Length)
        {
            // A tag inside the content of an earlier one (nested tags) was read as that content.
            while (tagPositions[tag] >= 0 && tagPositions[tag] < cursor)
                ++tag;
            int next = tagPositions[tag];
            if (cursor == next)
            {
                int form = string.CompareOrdinal(s, cursor, colorTagOpeners[0], 0, colorTagOpeners[0].Length) == 0 ? 0 : 1;
                cursor += colorTagOpeners[form].Length;
                int closer = s.IndexOf(colorTagOpeners[2 + form][0], next);
                if (closer < cursor)
                    closer = closer < 0 ? s.Length : cursor;
                string content = s.Substring(cursor, closer - cursor);
                colorStarts.Add(displayBuilder.Length);
                tagColors.Add(form == 0 ? ParseComponentColor(content) : ParseHexColor(content));
                cursor = closer + 1;
                ++tag;
            }
            else if (wrapping)
            {
                int plain = plainBuilder.Length;
                char c = s[cursor];
                plainBuilder.Append(c);
                int inserted = newlineInserts.Count;
                WrapStep(c, plain, plain > 0 ? plainBuilder[plain - 1] : '\0', plain > 0);
                if (newlineInserts.Count > inserted && newlineInserts[newlineInserts.Count - 1].count == 1)
                    ShiftColorStarts(lastInsertAt);
                ++cursor;
            }
            else
            {
                int end = next < 0 ? s.Length : next;
                for (int i = cursor; i < end; ++i)
                {
                    char c = s[i];
                    plainBuilder.Append(c);
                    if (!password)
                        displayBuilder.Append(c);
                    else if (font.ContainsChar(c))
                        displayBuilder.Append(MaskChar);
                }
                cursor = end;
            }
        }
        if (colorStarts.Count == 0)
        {
            colorStarts.Add(0);
            tagColors.Add(color);
        }
        if (!multiline)
            ApplySingleLineAndMask();
        plainText = plainBuilder.ToString();
        displayText = displayBuilder.ToString();
        if (charColors.Length < displayText.Length)
            charColors = new Color[displayText.Length];
        Color current = color;
        int span = 0;
        for (int p = 0; p < displayText.Length; ++p)
        {
            while (span < colorStarts.Count && colorStarts[span] <= p)
            {
                current = tagColors[span];
                ++span;
            }
            charColors[p] = current;
        }
        forceRebuild = true;
    }

    // The builder position where the last forced break put its newline.
    int lastInsertAt;

    // A newline put in front of a character moves the colours that start at that character or
    // later along with it.
    void ShiftColorStarts(int insertedAt)
    {
        for (int k = colorStarts.Count - 1; k >= 0 && colorStarts[k] >= insertedAt; --k)
            colorStarts[k] += 1;
    }

    float AdvanceOf(char c) { return font.GetAdvance(c) * worldUnitsPerFontPixel * characterSpacing; }
    float AdvanceOf(char previous, char c) { return font.GetAdvanceAfter(previous, c) * worldUnitsPerFontPixel * characterSpacing; }

    // One character through wrapping: c at plain-text position q goes to the display builder (its
    // mask with password, but for newlines), and the line is broken where it overflows.
    void WrapStep(char c, int q, char previous, bool hasPrevious)
    {
        int b = displayBuilder.Length;
        if (char.IsWhiteSpace(c))
        {
            if (c == '\n')
            {
                room = wrapLimit;
                lineStart = b + 1;
            }
            breakOut = b;
            breakIn = q;
        }
        displayBuilder.Append(password && c != '\n' ? MaskChar : c);
        room -= hasPrevious && q != breakIn + 1 ? AdvanceOf(previous, c) : AdvanceOf(c);
        if (room >= 0f)
            return;
        int wordStart = Math.Max(breakOut + 1, lineStart);
        if (b == breakOut)
            room = wrapLimit;
        else
            room = wrapLimit - font.MeasureWidth(displayBuilder, wordStart, b, characterSpacing) * worldUnitsPerFontPixel;
        if (room < 0f)
        {
            // The word alone is wider than a line: it breaks in front of the character that
            // overflows, unless that character is the first of its line.
            if (b > lineStart)
            {
                displayBuilder.Insert(b, '\n');
                lastInsertAt = b;
                lineStart = b + 1;
                room = wrapLimit - AdvanceOf(c);
                newlineInserts.Add(new NewlineInsertInfo(q, 1));
            }
        }
        else if (breakOut >= lineStart)
        {
            displayBuilder[breakOut] = '\n';
            lineStart = breakOut + 1;
            newlineInserts.Add(new NewlineInsertInfo(breakIn, 0));
        }
    }

    // Without multiline: the first line only, cut with the ellipsis to fit the width limit, and
    // masked whole with password.
    void ApplySingleLineAndMask()
    {
        StringBuilder built = displayBuilder;
        for (int i = 0; i < built.Length; ++i)
            if (built[i] == '\n')
            {
                built.Length = i;
                built.Append(kEllipsis);
                break;
            }
        float limit = WidthLimit;
        if (maxWidth > 0f && font.MeasureWidth(built, 0, built.Length - 1, characterSpacing) * worldUnitsPerFontPixel > limit)
        {
            float ellipsis = font.MeasureWidth(kEllipsis, characterSpacing) * worldUnitsPerFontPixel;
            // The widths of every prefix at once, summed as the font sums them, so that a long
            // text is not measured once per character it loses.
            float[] prefix = PrefixWidths(built);
            int n = 0;
            float w;
            do
            {
                ++n;
                int last = built.Length - 1 - n;
                w = (last < 0 ? 0f : prefix[last]) * worldUnitsPerFontPixel;
            } while (w + ellipsis > limit && w != 0f);
            n = Math.Max(0, Math.Min(n, built.Length));
            built.Length -= n;
            built.Append(kEllipsis);
        }
        if (password)
            for (int i = 0; i < built.Length; ++i)
                built[i] = MaskChar;
    }

    float[] prefixWidths = new float[0];

    // prefix[k]: the font's width of positions 0 to k of the builder with characterSpacing.
    float[] PrefixWidths(StringBuilder built)
    {
        if (prefixWidths.Length < built.Length)
            prefixWidths = new float[built.Length];
        float width = 0f;
        for (int k = 0; k < built.Length; ++k)
        {
            BitmapGlyph glyph = font.GetGlyph(built[k]);
            if (k == 0)
                width = glyph != null ? glyph.uvRect.width * font.textureWidth : 0f;
            else if (glyph != null)
                width += (glyph.xAdvance + glyph.GetKerning(built[k - 1])) * characterSpacing;
            prefixWidths[k] = width;
        }
        return prefixWidths;
    }

    static bool Finite(Color c)
    {
        return !(float.IsNaN(c.r) || float.IsInfinity(c.r) || float.IsNaN(c.g) || float.IsInfinity(c.g) ||
                 float.IsNaN(c.b) || float.IsInfinity(c.b) || float.IsNaN(c.a) || float.IsInfinity(c.a));
    }

    // "r,g,b,a": the base colour times the four numbers; anything else, or numbers whose product
    // is not finite, the base colour.
    public Color ParseComponentColor(string content)
    {
        string[] parts = content.Split(commaSeparator);
        if (parts.Length != 4)
            return color;
        float[] v = new float[4];
        for (int i = 0; i < 4; ++i)
            if (!float.TryParse(parts[i], NumberStyles.Float, CultureInfo.InvariantCulture, out v[i]))
                return color;
        Color result = new Color(color.r * v[0], color.g * v[1], color.b * v[2], color.a * v[3]);
        return Finite(result) ? result : color;
    }

    static int HexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    static int HexPair(string content, int at)
    {
        int high = HexDigit(content[at]), low = HexDigit(content[at + 1]);
        return high < 0 || low < 0 ? -1 : high * 16 + low;
    }

    // "RRGGBB" or "RRGGBBAA": the base colour times the channels over 255; anything shorter or
    // not hexadecimal, the base colour.
    public Color ParseHexColor(string content)
    {
        if (content.Length < 6)
            return color;
        int r = HexPair(content, 0), g = HexPair(content, 2), b = HexPair(content, 4), a = 255;
        if (content.Length == 8)
            a = HexPair(content, 6);
        if (r < 0 || g < 0 || b < 0 || a < 0)
            return color;
        return new Color(color.r * (r / 255f), color.g * (g / 255f), color.b * (b / 255f), color.a * (a / 255f));
    }

    // ---- index mappings between the plain and the display text ----

    // The display index of a plain-text index: every newline wrapping inserted before it counts.
    public int PlainIndexToDisplayIndex(int plainIndex)
    {
        int result = plainIndex;
        for (int i = 0; i < newlineInserts.Count; ++i)
        {
            if (newlineInserts[i].index > plainIndex)
                break;
            result += newlineInserts[i].count;
        }
        return Math.Max(0, Math.Min(result, displayText.Length));
    }

    // The plain-text index of a display index; a caret at an inserted newline stands before the
    // plain character the newline was put in front of.
    public int DisplayIndexToPlainIndex(int displayIndex)
    {
        int result = displayIndex, inserted = 0;
        for (int i = 0; i < newlineInserts.Count; ++i)
        {
            NewlineInsertInfo insert = newlineInserts[i];
            if (insert.index + inserted + insert.count > displayIndex)
                break;
            inserted += insert.count;
            result -= insert.count;
        }
        return Math.Max(0, Math.Min(result, plainText.Length));
    }
}
