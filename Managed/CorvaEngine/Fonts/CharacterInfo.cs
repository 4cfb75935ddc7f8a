// A glyph's record in a font, 52 bytes filled by the native side field by field: the native record
// keeps its fields in this order but not at these offsets, so it is converted, never read in place.
namespace CorvaEngine
{
    public struct CharacterInfo
    {
        public int index;
        // Texture coordinates of the glyph, then its rectangle relative to the pen position.
        public Rect uv;
        public Rect vert;
        // The advance.
        public float width;
        public int size;
        public int style;
        // The glyph is stored rotated in the texture; three bytes of padding follow.
        public bool flipped;
    }
}
