// Counts the font's texture-rebuilt callback as a script that caches glyph coordinates would
// hear it.
using CorvaEngine;

public static class FontRebuildWatch
{
    static int s_Calls;

    public static void Watch(Font font)
    {
        s_Calls = 0;
        font.textureRebuildCallback = OnRebuilt;
    }

    static void OnRebuilt()
    {
        ++s_Calls;
    }

    public static int Calls()
    {
        return s_Calls;
    }
}
