// A leaderboard's title and identifier, from the native side's titles object (identifier to title).
using System.Collections.Generic;
using CorvaEngine;

public class GameCenterLeaderboard
{
    const string kRecord = "GameCenterLeaderboard";

    public string title;
    public string leaderboardId;

    public GameCenterLeaderboard(string title, string leaderboardId)
    {
        this.title = title;
        this.leaderboardId = leaderboardId;
    }

    // One leaderboard per entry, in the object's order; a text that is no object gives none.
    public static List<GameCenterLeaderboard> ListFromJson(string json)
    {
        List<GameCenterLeaderboard> leaderboards = new List<GameCenterLeaderboard>();
        IDictionary<string, object> titles = json == null ? null : Vantrel.Json.DecodeAsDictionary(json);
        if (titles == null)
        {
            Debug.LogWarning(kRecord + ": the text is not a JSON object of titles; no leaderboards");
            return leaderboards;
        }
        foreach (KeyValuePair<string, object> entry in titles)
            leaderboards.Add(new GameCenterLeaderboard(entry.Value as string, entry.Key));
        return leaderboards;
    }

    public override string ToString()
    {
        return string.Format("<Leaderboard> title: {0}, leaderboardId: {1}", title, leaderboardId);
    }
}
