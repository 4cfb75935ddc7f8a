// The local player's progress on one achievement.
using System;
using System.Collections.Generic;
using System.Globalization;

public class GameCenterAchievement
{
    const string kRecord = "GameCenterAchievement";

    public string identifier;
    public bool hidden;
    public bool completed;
    public float percentComplete;
    public DateTime lastReportedDate;

    public GameCenterAchievement()
    {
    }

    public GameCenterAchievement(object decoded)
    {
        identifier = GameCenterFields.Text(decoded, "identifier");
        hidden = GameCenterFields.Bool(decoded, kRecord, "hidden");
        completed = GameCenterFields.Bool(decoded, kRecord, "completed");
        percentComplete = GameCenterFields.Single(decoded, kRecord, "percentComplete");
        lastReportedDate = GameCenterFields.Date(decoded, kRecord, "lastReportedDate");
    }

    public static List<GameCenterAchievement> ListFromJson(string json)
    {
        List<GameCenterAchievement> achievements = new List<GameCenterAchievement>();
        foreach (object decoded in GameCenterFields.ObjectsOf(GameCenterFields.KitList(json, kRecord), kRecord))
            achievements.Add(new GameCenterAchievement(decoded));
        return achievements;
    }

    public override string ToString()
    {
        return string.Format(CultureInfo.InvariantCulture,
                             "<Achievement> identifier: {0}, hidden: {1}, completed: {2}, percentComplete: {3}, lastReportedDate: {4:yyyy-MM-dd HH:mm:ss}",
                             identifier, hidden, completed, percentComplete, lastReportedDate);
    }
}
