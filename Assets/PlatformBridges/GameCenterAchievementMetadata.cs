// How an achievement is described: its texts, points and whether it is hidden.
using System.Collections.Generic;

public class GameCenterAchievementMetadata
{
    const string kRecord = "GameCenterAchievementMetadata";

    public string identifier;
    public string achievedDescription;
    public string unachievedDescription;
    public bool hidden;
    public int maximumPoints;
    public string title;

    public GameCenterAchievementMetadata()
    {
    }

    public GameCenterAchievementMetadata(object decoded)
    {
        identifier = GameCenterFields.Text(decoded, "identifier");
        achievedDescription = GameCenterFields.Text(decoded, "achievedDescription");
        unachievedDescription = GameCenterFields.Text(decoded, "unachievedDescription");
        hidden = GameCenterFields.Bool(decoded, kRecord, "hidden");
        maximumPoints = GameCenterFields.Int32(decoded, kRecord, "maximumPoints");
        title = GameCenterFields.Text(decoded, "title");
    }

    public static List<GameCenterAchievementMetadata> ListFromJson(string json)
    {
        List<GameCenterAchievementMetadata> descriptions = new List<GameCenterAchievementMetadata>();
        foreach (object decoded in GameCenterFields.ObjectsOf(GameCenterFields.KitList(json, kRecord), kRecord))
            descriptions.Add(new GameCenterAchievementMetadata(decoded));
        return descriptions;
    }

    public override string ToString()
    {
        return string.Format("<AchievementMetadata> identifier: {0}, hidden: {1}, maximumPoints: {2}, title: {3}, achievedDescription: {4}, unachievedDescription: {5}",
                             identifier, hidden, maximumPoints, title, achievedDescription, unachievedDescription);
    }
}
