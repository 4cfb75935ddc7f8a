// The game table, the feed keys and the texts that stored entries replace: the feed cache stores
// texts under the keys built here and RefreshGameTexts takes them into the table.
using System;
using CorvaEngine;

public static partial class GameUtils
{
    // Debug switch: one of the room's mini-games reports the fixed score 183750.
    public static bool fixedMiniGameScore;

    // Copied at start into the event tracker's console echo.
    public static bool analyticsEcho;

    // The text every record's text5 and the extra key's start with.
    const string kSharedText5 = "Tap to play";

    // Per row, after the class name (= scene name = game key): text2, text3, text4.
    static readonly string[,] s_RowTexts =
    {
        { "Kovix Attack", "1981 space shooter", "Defend the colony" },
        { "Dunvelo Run", "1982 maze chase", "Clear every corridor" },
        { "Skyrax", "1980 vector flyer", "Hold the skies" },
        { "Morbrel", "1983 platform climber", "Reach the top" },
        { "Morbrel Deluxe", "1984 platform climber", "Reach the top again" },
        { "Plenzo", "1982 puzzle racer", "Beat the clock" },
        { "Trovel Quest", "1983 tunnel digger", "Dig deep" },
        { "Ostrak", "1982 three-player flyer", "Fly for three" },
        { "Saldrin Raid", "1981 river raider", "Keep the fuel up" },
        { "Velgard", "1984 knight's tale", "Storm the castle" },
        { "Brixom Breaker", "1979 wall breaker", "Break every brick" },
        { "Quendal", "1985 robot arena", "Outlast the robots" },
        { "Hoop Game", "", "Sink the shots" },
        { "Rolling Ball", "", "Roll for the rings" },
        { "Puck Table", "", "First to seven" },
        { "Pool Table", "", "Clear the table" },
    };

    // The prop games' classes, whose keys are their objects' leaderboard keys rather than class names.
    static readonly string[] s_PropGameClasses = { "BasketballGame", "AlleyRollGame", "AirHockeyTable", "PoolGame" };

    // Whether each row's content ships with the application, in table order.
    static readonly bool[] s_ContentShipped =
    {
        false, true, true, false, false, true, false, true, true, true, false, false,
        true, true, true, true,
    };

    // Stored-text keys: a game key with suffix A or B, a feed key with the prefix.
    public const string kText4Suffix = "_text4";
    public const string kText5Suffix = "_text5";
    public const string kFeedTextPrefix = "feedText_";
    // Stored texts come from the feeds, where a line break is written as these two characters.
    const string kReplacedText = "\\n";
    const string kReplacement = "\n";

    // Three further stored texts (RefreshGameTexts) and the feed cache's second key list.
    public static readonly string[] feedKeysA = { "newsTitle", "newsBody", "newsButton" };
    public static readonly string[] feedKeysB = { "promoTitle", "promoBody", "promoButton" };

    // The extra (17th) game key's texts and the three feed texts.
    public static string extraText4 = "Explore the arcade";
    public static string extraText5 = kSharedText5;
    public static string feedText1 = "What's new";
    public static string feedText2 = "New games arrive in the arcade every season.";
    public static string feedText3 = "Show me";

    // The rows name their classes; a class not (yet) in the scripts leaves a null type and one warning.
    static GameRecord[] BuildGameTable()
    {
        int rows = s_RowTexts.GetLength(0);
        GameRecord[] table = new GameRecord[rows];
        System.Reflection.Assembly scripts = typeof(GameUtils).Assembly;
        for (int i = 0; i < rows; i++)
        {
            string name = gameKeys[i];
            string className = i >= 12 ? s_PropGameClasses[i - 12] : name;
            Type type = scripts.GetType(className, false);
            if (type == null)
                Debug.LogWarning("Game table: no class named " + className + " in the scripts; row " + (i + 1) + " has no type");
            table[i] = new GameRecord(type, name, s_RowTexts[i, 0], s_RowTexts[i, 1], s_RowTexts[i, 2], kSharedText5,
                s_ContentShipped[i]);
        }
        return table;
    }

    static int FindRow(Type type)
    {
        if (type == null)
            return -1;
        for (int i = 0; i < gameTable.Length; i++)
            if (gameTable[i].sessionType == type)
                return i;
        return -1;
    }

    // The record of the first row of the type; an empty record when no row has it.
    public static GameRecord GetGameRecord(Type type)
    {
        int row = FindRow(type);
        return row < 0 ? new GameRecord() : gameTable[row];
    }

    // The record of the loaded scene's game; an empty record when no row has the scene.
    public static GameRecord GetGameRecordForLoadedScene()
    {
        string scene = Application.loadedLevelName;
        for (int i = 0; i < gameTable.Length; i++)
            if (gameTable[i].sceneName == scene)
                return gameTable[i];
        return new GameRecord();
    }

    // Null for a type the table does not have.
    public static string FindText2(Type type)
    {
        int row = FindRow(type);
        return row < 0 ? null : gameTable[row].text2;
    }

    // The first row of the key (ordinal); false when no row has it.
    public static bool IsContentShippedByKey(string key)
    {
        for (int i = 0; i < gameTable.Length; i++)
            if (string.Equals(gameTable[i].sceneName, key, StringComparison.Ordinal))
                return gameTable[i].contentShipped;
        return false;
    }

    // The first row of the class; false when no row has it.
    public static bool IsContentShippedByType(Type type)
    {
        int row = FindRow(type);
        return row >= 0 && gameTable[row].contentShipped;
    }

    static void TakeStoredText(string key, ref string field)
    {
        string stored = PlayerPrefs.GetString(key, null);
        if (IsNullOrEmpty(stored))
            return;
        field = stored.Replace(kReplacedText, kReplacement);
    }

    // Stored texts replace the fixed ones; an absent or empty one leaves the text as it is.
    public static void RefreshGameTexts()
    {
        for (int i = 0; i < gameTable.Length; i++)
        {
            TakeStoredText(gameTable[i].sceneName + kText4Suffix, ref gameTable[i].text4);
            TakeStoredText(gameTable[i].sceneName + kText5Suffix, ref gameTable[i].text5);
        }
        string extraKey = gameKeys[gameKeys.Length - 1];
        TakeStoredText(extraKey + kText4Suffix, ref extraText4);
        TakeStoredText(extraKey + kText5Suffix, ref extraText5);
        TakeStoredText(kFeedTextPrefix + feedKeysA[0], ref feedText1);
        TakeStoredText(kFeedTextPrefix + feedKeysA[1], ref feedText2);
        TakeStoredText(kFeedTextPrefix + feedKeysA[2], ref feedText3);
    }
}
