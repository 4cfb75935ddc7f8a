// The 29 endings of the game-scoped event names: the current game's key followed by one of them.
public static class GameEventSuffixes
{
    public const int GameStarted = 1;
    public const int GamePlayed = 2;
    public const int ScoreReported = 29;

    static readonly string[] s_Suffixes =
    {
        "_GameStarted", "_GamePlayed", "_InputSwitched", "_ControlModeA", "_ControlModeB",
        "_ControlModeAChosen", "_ControlModeBChosen", "_ControlModeTime", "_Paused", "_Resumed",
        "_CabinetPaused", "_CabinetResumed", "_MenuButton13", "_MenuButton14", "_MenuButton15",
        "_MenuButton16", "_MenuButton17", "_MenuButton18", "_MenuButton19", "_MenuOpenedA",
        "_MenuChoiceA", "_MenuChoiceB", "_MenuOpenedB", "_MenuChoiceC", "_MenuChoiceD",
        "_MenuButton26", "_MenuButton27", "_MenuButton28", "_ScoreReported",
    };

    // The suffix of index 1 to 29; nothing for any other index.
    public static string Suffix(int index)
    {
        if (index < 1 || index > s_Suffixes.Length)
            return string.Empty;
        return s_Suffixes[index - 1];
    }
}
