// Which part of a leaderboard to load: whose scores, which ranks, over which time.
using CorvaEngine.SocialPlatforms.GameCenter;

namespace CorvaEngine.SocialPlatforms
{
    public interface ILeaderboard
    {
        string id { get; set; }
        UserScope userScope { get; set; }
        Range range { get; set; }
        TimeScope timeScope { get; set; }
    }
}
