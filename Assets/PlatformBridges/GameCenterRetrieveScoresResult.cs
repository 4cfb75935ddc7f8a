// What a score query answers: the leaderboard asked and its scores in the order sent. The kit's
// object reader fills it from the JSON object's "category" and "scores".
using System.Collections.Generic;

public class GameCenterRetrieveScoresResult
{
    public List<GameCenterScore> scores;
    public string category;

    public GameCenterRetrieveScoresResult()
    {
    }
}
