// One playable game of the table: its component type, its scene and its texts. A value: a copy is
// what a caller reads.
using System;

public struct GameRecord
{
    // Null when the class the table names is not in the scripts (yet).
    public Type sessionType;
    public string sceneName;
    public string text2;
    public string text3;
    // Replaceable by stored texts (GameUtils.RefreshGameTexts).
    public string text4;
    public string text5;
    // The game's content ships with the application, so it needs no download.
    public bool contentShipped;

    public GameRecord(Type sessionType, string sceneName, string text2, string text3, string text4, string text5)
    {
        this.sessionType = sessionType;
        this.sceneName = sceneName;
        this.text2 = text2;
        this.text3 = text3;
        this.text4 = text4;
        this.text5 = text5;
        this.contentShipped = false;
    }

    public GameRecord(Type sessionType, string sceneName, string text2, string text3, string text4, string text5,
                      bool contentShipped)
        : this(sessionType, sceneName, text2, text3, text4, text5)
    {
        this.contentShipped = contentShipped;
    }
}
