// One score on one leaderboard.
namespace CorvaEngine.SocialPlatforms
{
    public interface IScore
    {
        string leaderboardID { get; set; }
        long value { get; set; }
    }
}
