// One character of a bitmap font: where it sits in the atlas, how its quad is offset from the
// pen, how far the pen moves after it, and how much closer it stands after given characters.
using System.Collections.Generic;
using CorvaEngine;

public class BitmapGlyph
{
    // Amounts added when this character follows the key character: scaled by the font's pixel
    // scale, and as the definition gives them. Both are made by the first kerning pair read.
    public Dictionary<char, float> kerning;
    public Dictionary<char, float> unscaledKerning;
    public int id;
    // In texture coordinates, origin at the bottom left of the atlas.
    public Rect uvRect;
    public float xOffset;
    // Upwards-positive: the definition's downward offset negated, because the text adds it to a
    // y axis that points up.
    public float yOffset;
    public float xAdvance;
    // The advance as the definition gives it, so that a new pixel scale does not compound.
    internal float unscaledAdvance;

    public float GetKerning(char previous)
    {
        float amount;
        if (kerning != null && kerning.TryGetValue(previous, out amount))
            return amount;
        return 0f;
    }

    internal void SetKerning(char previous, float amount, float scale)
    {
        if (kerning == null)
        {
            kerning = new Dictionary<char, float>();
            unscaledKerning = new Dictionary<char, float>();
        }
        unscaledKerning[previous] = amount;
        kerning[previous] = scale != 0f ? amount * scale : amount;
    }

    internal void ApplyScale(float scale)
    {
        xAdvance = unscaledAdvance * scale;
        if (kerning == null)
            return;
        foreach (KeyValuePair<char, float> pair in unscaledKerning)
            kerning[pair.Key] = pair.Value * scale;
    }
}
