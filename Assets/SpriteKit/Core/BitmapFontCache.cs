// One parsed font per font definition for the whole process. Outside play mode every request
// parses the definition again, so that edits to it show.
using CorvaEngine;

public static class BitmapFontCache
{
    static BitmapFont[] fonts = new BitmapFont[0];

    public static BitmapFont GetFont(TextAsset asset)
    {
        if (asset == null)
            return null;
        for (int i = 0; i < fonts.Length; ++i)
            if (fonts[i].textAsset == asset)
            {
                if (!SpriteKitPlayMode.IsPlaying)
                    fonts[i] = new BitmapFont(asset);
                return fonts[i];
            }
        BitmapFont font = new BitmapFont(asset);
        BitmapFont[] grown = new BitmapFont[fonts.Length + 1];
        System.Array.Copy(fonts, grown, fonts.Length);
        grown[fonts.Length] = font;
        fonts = grown;
        return font;
    }
}
