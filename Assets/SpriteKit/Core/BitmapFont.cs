// A bitmap font read from the plain text form that font tools write: a header line (face, size,
// optional scale), a common line (line height, base line, atlas size, page count), a character
// count and one line per character (its atlas rectangle, offsets and advance), then an optional
// kerning count and kerning pairs. It answers what text layout asks: a character's glyph, advances
// with kerning, the width of a run of text, which characters it can show.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using CorvaEngine;

public class BitmapFont
{
    // The line keywords and keys, as font tools spell them.
    public const string kHeaderKeyword = "info";
    public const string kCommonKeyword = "common";
    public const string kCountKeyword = "chars";
    public const string kCharKeyword = "char ";
    public const string kKerningCountKeyword = "kernings";
    public const string kKerningKeyword = "kerning ";
    static readonly string[] kHeaderKeys = { "face", "size" };
    const string kScaleKey = "scale";
    static readonly string[] kCommonKeys = { "lineHeight", "base", "scaleW", "scaleH", "pages" };
    static readonly string[] kCharKeys = { "id", "x", "y", "width", "height", "xoffset", "yoffset", "xadvance" };
    static readonly string[] kKerningKeys = { "first", "second", "amount" };
    static readonly char[] kTokenSeparators = { ' ', '=' };
    static readonly char[] kCountSeparator = { '=' };
    // Characters the text needs whatever the font holds: line breaks, tabs and the colour tags'
    // punctuation.
    const string kAlwaysKept = "\n\t#[](),";
    const int kDirectGlyphs = 256;

    public TextAsset textAsset;
    public Dictionary<char, int> charIndex = new Dictionary<char, int>();
    public BitmapGlyph[] glyphs;
    public string faceName;
    public int lineHeight;
    public int baseLine;
    public int textureWidth;
    public int textureHeight;
    public int size;
    public float pixelScale = 1f;
    public int kerningCount;

    // The glyphs of the first character codes by code, so that the common characters of a label
    // skip the map.
    BitmapGlyph[] directGlyphs = new BitmapGlyph[kDirectGlyphs];
    string assetName = "";

    public BitmapFont(TextAsset asset)
    {
        Load(asset);
    }

    public int LineHeight { get { return lineHeight; } set { lineHeight = value; } }
    public int BaseLine { get { return baseLine; } }
    public int Size { get { return size; } }
    public float PixelScale { get { return pixelScale; } }

    // ---- parsing ----

    public void Load(TextAsset asset)
    {
        if (asset == null)
            return;
        textAsset = asset;
        assetName = asset.name ?? "";
        string content = asset.text ?? "";
        string[] lines = content.Split('\n');
        float parsedScale = 1f;

        int header = FindLine(lines, 0, kHeaderKeyword);
        if (header < lines.Length)
            ParseHeader(lines[header].Trim(), header, ref parsedScale);
        int common = FindLine(lines, header + 1, kCommonKeyword);
        if (common < lines.Length)
            ParseCommon(lines[common].Trim(), common);
        int countLine = FindLine(lines, common + 1, kCountKeyword);
        int at = lines.Length;
        if (countLine < lines.Length)
        {
            int count = ParseCount(lines[countLine].Trim(), countLine, "character");
            at = countLine + 1;
            if (count >= 0)
                at = ReadGlyphs(lines, at, count);
        }
        if (glyphs == null)
            glyphs = new BitmapGlyph[0];

        int kerningLine = FindLine(lines, at, kKerningCountKeyword);
        if (kerningLine < lines.Length)
        {
            kerningCount = ParseCount(lines[kerningLine].Trim(), kerningLine, "kerning");
            int read = 0;
            for (int i = kerningLine + 1; i < lines.Length && read < kerningCount; ++i)
                if (lines[i].StartsWith(kKerningKeyword, StringComparison.Ordinal))
                {
                    ParseKerning(lines[i], i);
                    ++read;
                }
        }

        pixelScale = 0f;
        ApplyPixelScale(parsedScale);
    }

    // Unless the scale is 0, every advance and kerning amount becomes the definition's times it.
    public void ApplyPixelScale(float scale)
    {
        if (scale == pixelScale)
            return;
        pixelScale = scale;
        if (scale == 0f || glyphs == null)
            return;
        foreach (BitmapGlyph glyph in glyphs)
            if (glyph != null)
                glyph.ApplyScale(scale);
    }

    static int FindLine(string[] lines, int from, string keyword)
    {
        for (int i = Math.Max(from, 0); i < lines.Length; ++i)
        {
            string trimmed = lines[i].Trim();
            if (trimmed.Length != 0 && trimmed.StartsWith(keyword, StringComparison.Ordinal))
                return i;
        }
        return lines.Length;
    }

    void ParseHeader(string line, int lineNumber, ref float scale)
    {
        string[] tokens = line.Split(kTokenSeparators);
        int at = 0;
        string face, sizeText;
        if (!Value(tokens, ref at, kHeaderKeys[0], lineNumber, out face) || !Value(tokens, ref at, kHeaderKeys[1], lineNumber, out sizeText))
            return;
        faceName = face.Trim().Trim('"');
        int parsedSize;
        if (!ParseInt(sizeText, kHeaderKeys[1], lineNumber, out parsedSize))
            return;
        size = SafeAbs(parsedSize);
        int scaleAt = at;
        string scaleText;
        if (!FindKey(tokens, ref scaleAt, kScaleKey, out scaleText))
            return;
        float parsedScale;
        if (ParseFloat(scaleText, kScaleKey, lineNumber, out parsedScale))
            scale = Math.Abs(parsedScale);
    }

    void ParseCommon(string line, int lineNumber)
    {
        string[] tokens = line.Split(kTokenSeparators);
        int at = 0;
        int[] values = new int[kCommonKeys.Length];
        for (int k = 0; k < kCommonKeys.Length; ++k)
        {
            string text;
            if (!Value(tokens, ref at, kCommonKeys[k], lineNumber, out text) || !ParseInt(text, kCommonKeys[k], lineNumber, out values[k]))
                return;
            switch (k)
            {
                case 0: lineHeight = values[k]; break;
                case 1: baseLine = values[k]; break;
                case 2: textureWidth = values[k]; break;
                case 3: textureHeight = values[k]; break;
            }
        }
        if (textureWidth <= 0 || textureHeight <= 0)
            Debug.LogError("The font definition \"" + assetName + "\" gives an atlas of " + textureWidth + " x " + textureHeight +
                           " pixels on line " + (lineNumber + 1) + "; its glyphs show nothing.");
        if (values[4] >= 2)
            Debug.LogError("The font \"" + faceName + "\" spreads over " + values[4] + " atlas pages; only one is drawn, so it must fit one atlas.");
    }

    // The count after the line's '=': -1, with an error, when there is none or it is not a
    // count.
    int ParseCount(string line, int lineNumber, string what)
    {
        string[] pieces = line.Split(kCountSeparator);
        if (pieces.Length < 2)
        {
            Debug.LogError("The font definition \"" + assetName + "\" gives no " + what + " count on line " + (lineNumber + 1) + ".");
            return -1;
        }
        int count;
        if (!ParseInt(pieces[1], "count", lineNumber, out count))
            return -1;
        if (count < 0)
        {
            Debug.LogError("The font definition \"" + assetName + "\" gives a " + what + " count of " + count + " on line " + (lineNumber + 1) +
                           "; none is read.");
            return -1;
        }
        return count;
    }

    // The character lines right after the count line; the table holds no more of them than the
    // text has, whatever the count says. Returns the first line after them.
    int ReadGlyphs(string[] lines, int first, int count)
    {
        int present = 0;
        while (first + present < lines.Length && present <= count && lines[first + present].StartsWith(kCharKeyword, StringComparison.Ordinal))
            ++present;
        glyphs = new BitmapGlyph[Math.Min(count, present) + 1];
        int at = first;
        for (int j = 0; at < lines.Length && j < glyphs.Length; ++j, ++at)
        {
            if (!lines[at].StartsWith(kCharKeyword, StringComparison.Ordinal))
                break;
            ParseGlyph(lines[at], at, j);
        }
        return at;
    }

    void ParseGlyph(string line, int lineNumber, int slot)
    {
        string[] tokens = line.Split(kTokenSeparators);
        int at = 0;
        string text;
        int id;
        if (!Value(tokens, ref at, kCharKeys[0], lineNumber, out text) || !ParseInt(text, kCharKeys[0], lineNumber, out id))
            return;
        BitmapGlyph glyph = new BitmapGlyph();
        glyph.id = id;
        glyphs[slot] = glyph;
        float[] v = new float[6];
        for (int k = 0; k < 6; ++k)
            if (!Value(tokens, ref at, kCharKeys[k + 1], lineNumber, out text) || !ParseFloat(text, kCharKeys[k + 1], lineNumber, out v[k]))
                return;
        int advance;
        if (!Value(tokens, ref at, kCharKeys[7], lineNumber, out text) || !ParseInt(text, kCharKeys[7], lineNumber, out advance))
            return;
        glyph.uvRect = AtlasRect(id, v[0], v[1], v[2], v[3], lineNumber);
        glyph.xOffset = v[4];
        glyph.yOffset = -v[5];
        glyph.xAdvance = glyph.unscaledAdvance = advance;
        if (id < char.MinValue || id > char.MaxValue)
        {
            Debug.LogWarning("The font definition \"" + assetName + "\" gives the character code " + id + " on line " + (lineNumber + 1) +
                             ", which is not a 16-bit character; the glyph is left out.");
            return;
        }
        char c = (char)id;
        if (charIndex.ContainsKey(c))
        {
            Debug.LogWarning("The font definition \"" + assetName + "\" gives the character code " + id + " again on line " + (lineNumber + 1) +
                             "; the first glyph is kept.");
            return;
        }
        charIndex.Add(c, slot);
        if (c < kDirectGlyphs)
            directGlyphs[c] = glyph;
    }

    // The rectangle in texture coordinates, v upwards; a rectangle reaching outside the atlas is
    // cut to it, so that no glyph samples past the atlas's edges.
    Rect AtlasRect(int id, float x, float y, float w, float h, int lineNumber)
    {
        double width = textureWidth, height = textureHeight;
        if (width <= 0 || height <= 0)
            return new Rect(0f, 0f, 0f, 0f);
        double left = x, top = y, right = (double)x + w, bottom = (double)y + h;
        if (left < 0 || top < 0 || right > width || bottom > height || w < 0 || h < 0)
        {
            Debug.LogWarning("The font definition \"" + assetName + "\" places the character code " + id + " at (" + x + ", " + y + ") size " +
                             w + " x " + h + " on line " + (lineNumber + 1) + ", outside its " + textureWidth + " x " + textureHeight +
                             " atlas; the glyph is cut to the atlas.");
            left = Math.Min(Math.Max(left, 0), width);
            top = Math.Min(Math.Max(top, 0), height);
            right = Math.Min(Math.Max(right, left), width);
            bottom = Math.Min(Math.Max(bottom, top), height);
        }
        double uvWidth = (right - left) / width, uvHeight = (bottom - top) / height;
        return new Rect((float)(left / width), (float)((1.0 - top / height) - uvHeight), (float)uvWidth, (float)uvHeight);
    }

    void ParseKerning(string line, int lineNumber)
    {
        string[] tokens = line.Split(kTokenSeparators);
        int at = 0;
        int[] values = new int[3];
        for (int k = 0; k < 3; ++k)
        {
            string text;
            if (!Value(tokens, ref at, kKerningKeys[k], lineNumber, out text) || !ParseInt(text, kKerningKeys[k], lineNumber, out values[k]))
                return;
        }
        if (values[0] < char.MinValue || values[0] > char.MaxValue || values[1] < char.MinValue || values[1] > char.MaxValue)
            return;
        BitmapGlyph second = GetGlyph((char)values[1]);
        if (second != null)
            second.SetKerning((char)values[0], values[2], 0f);
    }

    // The token after the key, searched from the previous key on; a missing key is logged and the
    // rest of its line is left unread.
    bool Value(string[] tokens, ref int at, string key, int lineNumber, out string value)
    {
        if (FindKey(tokens, ref at, key, out value))
            return true;
        Debug.LogError("The font definition \"" + assetName + "\" has no key \"" + key + "\" on line " + (lineNumber + 1) +
                       "; the rest of that line is skipped.");
        return false;
    }

    static bool FindKey(string[] tokens, ref int at, string key, out string value)
    {
        for (int i = at; i < tokens.Length; ++i)
            if (tokens[i].Trim() == key)
            {
                at = i + 1;
                value = i + 1 < tokens.Length ? tokens[i + 1] : "";
                return true;
            }
        value = null;
        return false;
    }

    bool ParseInt(string text, string key, int lineNumber, out int value)
    {
        if (int.TryParse(text.Trim(), NumberStyles.Integer, CultureInfo.InvariantCulture, out value))
            return true;
        NotANumber(text, key, lineNumber);
        return false;
    }

    bool ParseFloat(string text, string key, int lineNumber, out float value)
    {
        if (float.TryParse(text.Trim(), NumberStyles.Float, CultureInfo.InvariantCulture, out value) && !float.IsNaN(value) && !float.IsInfinity(value))
            return true;
        NotANumber(text, key, lineNumber);
        return false;
    }

    void NotANumber(string text, string key, int lineNumber)
    {
        Debug.LogError("The font definition \"" + assetName + "\" gives the key \"" + key + "\" the value \"" + text.Trim() + "\" on line " +
                       (lineNumber + 1) + ", which is not a number; the rest of that line is skipped.");
    }

    static int SafeAbs(int value) { return value == int.MinValue ? int.MaxValue : Math.Abs(value); }

    // ---- queries ----

    public BitmapGlyph GetGlyph(char c)
    {
        if (c < kDirectGlyphs)
            return directGlyphs[c];
        int slot;
        if (charIndex.TryGetValue(c, out slot) && glyphs != null && slot < glyphs.Length)
            return glyphs[slot];
        return null;
    }

    public bool ContainsChar(char c) { return GetGlyph(c) != null; }

    public float GetAdvance(char c)
    {
        BitmapGlyph glyph = GetGlyph(c);
        return glyph != null ? glyph.xAdvance : 0f;
    }

    public float GetAdvanceAfter(char previous, char c)
    {
        BitmapGlyph glyph = GetGlyph(c);
        return glyph != null ? glyph.xAdvance + glyph.GetKerning(previous) : 0f;
    }

    public float MeasureWidth(string text) { return MeasureWidth(text, 1f); }

    public float MeasureWidth(string text, float spacing)
    {
        return text == null ? 0f : MeasureWidth(text, 0, text.Length - 1, spacing);
    }

    public float MeasureWidth(string text, int first, int last) { return MeasureWidth(text, first, last, 1f); }

    public float MeasureWidth(string text, int first, int last, float spacing)
    {
        return text == null ? 0f : MeasureRun(new StringChars(text), first, last, spacing);
    }

    public float MeasureWidth(StringBuilder text, int first, int last) { return MeasureWidth(text, first, last, 1f); }

    public float MeasureWidth(StringBuilder text, int first, int last, float spacing)
    {
        return text == null ? 0f : MeasureRun(new BuilderChars(text), first, last, spacing);
    }

    // The characters of a string or a builder, read alike without copying either: the measure is
    // written once over them (a struct, so the call allocates nothing).
    interface ICharRun
    {
        int Length { get; }
        char At(int index);
    }

    struct StringChars : ICharRun
    {
        readonly string text;
        public StringChars(string text) { this.text = text; }
        public int Length { get { return text.Length; } }
        public char At(int index) { return text[index]; }
    }

    struct BuilderChars : ICharRun
    {
        readonly StringBuilder text;
        public BuilderChars(StringBuilder text) { this.text = text; }
        public int Length { get { return text.Length; } }
        public char At(int index) { return text[index]; }
    }

    float MeasureRun<T>(T text, int first, int last, float spacing) where T : struct, ICharRun
    {
        int length = text.Length;
        if (first < 0)
            first = 0;
        if (first >= length || last < first)
            return 0f;
        if (last >= length)
            last = length - 1;
        BitmapGlyph glyph = GetGlyph(text.At(first));
        float width = glyph != null ? glyph.uvRect.width * textureWidth : 0f;
        for (int i = first + 1; i <= last; ++i)
        {
            glyph = GetGlyph(text.At(i));
            if (glyph != null)
                width += (glyph.xAdvance + glyph.GetKerning(text.At(i - 1))) * spacing;
        }
        return width;
    }

    // The characters the font can show, and the line breaks, tabs and tag punctuation.
    public string FilterText(string text)
    {
        if (string.IsNullOrEmpty(text))
            return text ?? "";
        StringBuilder kept = new StringBuilder(text.Length);
        foreach (char c in text)
            if (GetGlyph(c) != null || kAlwaysKept.IndexOf(c) >= 0)
                kept.Append(c);
        return kept.ToString();
    }
}
