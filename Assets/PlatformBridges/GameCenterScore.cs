// One leaderboard score. Built from a score object of the native side ("date" in decimal seconds),
// or filled field by field by the kit's object reader from the retrieve-scores form, whose keys are
// the field names ("rawDate" among them).
using System;
using System.Collections.Generic;

public class GameCenterScore
{
    const string kRecord = "GameCenterScore";
    // The alias of a score whose object names none.
    public const string kNoAlias = "Anonymous";

    public string category;
    public string formattedValue;
    public long value;
    public ulong context;
    public string playerId;
    public int rank;
    public bool isFriend;
    public string alias;
    public int maxRange;
    public long rawDate;

    public GameCenterScore()
    {
    }

    public GameCenterScore(object decoded)
    {
        category = GameCenterFields.Text(decoded, "category");
        formattedValue = GameCenterFields.Text(decoded, "formattedValue");
        value = GameCenterFields.Int64(decoded, kRecord, "value");
        context = GameCenterFields.UInt64(decoded, kRecord, "context");
        playerId = GameCenterFields.Text(decoded, "playerId");
        rank = GameCenterFields.Int32(decoded, kRecord, "rank");
        isFriend = GameCenterFields.Bool(decoded, kRecord, "isFriend");
        object aliasValue;
        alias = GameCenterFields.TryGet(decoded, "alias", out aliasValue) ? aliasValue as string : kNoAlias;
        maxRange = GameCenterFields.Int32(decoded, kRecord, "maxRange");
        rawDate = GameCenterFields.WholeSeconds(decoded, kRecord, "date");
    }

    public DateTime date
    {
        get { return GameCenterFields.DateFromSeconds(rawDate, kRecord + " rawDate"); }
    }

    // Through the application's codec; a text that is no array gives none.
    public static List<GameCenterScore> ListFromJson(string json)
    {
        List<GameCenterScore> scores = new List<GameCenterScore>();
        System.Collections.ArrayList list = json == null ? null : json.ListFromJson();
        if (list == null)
        {
            CorvaEngine.Debug.LogWarning(kRecord + ": the text is not a JSON array; no scores");
            return scores;
        }
        foreach (object decoded in GameCenterFields.ObjectsOf(list, kRecord))
            scores.Add(new GameCenterScore(decoded));
        return scores;
    }

    public override string ToString()
    {
        return string.Format(System.Globalization.CultureInfo.InvariantCulture,
                             "<Score> category: {0}, formattedValue: {1}, date: {2:yyyy-MM-dd HH:mm:ss}, rank: {3}, alias: {4}, maxRange: {5}, value: {6}, context: {7}",
                             category, formattedValue, date, rank, alias, maxRange, value, context);
    }
}
