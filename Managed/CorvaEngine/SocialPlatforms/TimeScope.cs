// A leaderboard's time span, handed to the game network unchanged.
namespace CorvaEngine.SocialPlatforms.GameCenter
{
    public enum TimeScope
    {
        Today = 0,
        Week = 1,
        AllTime = 2,
    }
}
