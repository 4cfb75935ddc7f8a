// Interim: a glyph's record in a font.
namespace CorvaEngine
{
    public struct CharacterInfo
    {
    }
}
