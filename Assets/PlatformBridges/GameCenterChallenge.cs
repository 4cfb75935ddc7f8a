// A score or achievement challenge between two players.
using System;
using System.Collections.Generic;

public class GameCenterChallenge
{
    const string kRecord = "GameCenterChallenge";

    public string issuingPlayerID;
    public string receivingPlayerID;
    public GameCenterChallengeState state;
    public DateTime issueDate;
    public DateTime completionDate;
    public string message;
    public GameCenterScore score;
    public GameCenterAchievement achievement;
    public uint hash;

    public GameCenterChallenge()
    {
    }

    public GameCenterChallenge(object decoded)
    {
        issuingPlayerID = GameCenterFields.Text(decoded, "issuingPlayerID");
        receivingPlayerID = GameCenterFields.Text(decoded, "receivingPlayerID");
        state = (GameCenterChallengeState)GameCenterFields.Int32(decoded, kRecord, "state");
        issueDate = GameCenterFields.Date(decoded, kRecord, "issueDate");
        completionDate = GameCenterFields.Date(decoded, kRecord, "completionDate");
        message = GameCenterFields.Text(decoded, "message");
        object nested;
        if (GameCenterFields.TryGet(decoded, "score", out nested))
            score = GameCenterFields.IsObject(nested) ? new GameCenterScore(nested) : null;
        if (GameCenterFields.TryGet(decoded, "achievement", out nested))
            achievement = GameCenterFields.IsObject(nested) ? new GameCenterAchievement(nested) : null;
        hash = GameCenterFields.UInt32(decoded, kRecord, "hash");
    }

    public static List<GameCenterChallenge> ListFromJson(string json)
    {
        List<GameCenterChallenge> challenges = new List<GameCenterChallenge>();
        foreach (object decoded in GameCenterFields.ObjectsOf(GameCenterFields.KitList(json, kRecord), kRecord))
            challenges.Add(new GameCenterChallenge(decoded));
        return challenges;
    }

    public override string ToString()
    {
        return string.Format("<Challenge> issuingPlayerID: {0}, receivingPlayerID: {1}, message: {2}, state: {3}, score: {4}, achievement: {5}, hash: {6}",
                             issuingPlayerID, receivingPlayerID, message, state, score, achievement, hash);
    }
}
