// Whose scores a leaderboard holds, handed to the game network unchanged.
namespace CorvaEngine.SocialPlatforms.GameCenter
{
    public enum UserScope
    {
        Global = 0,
        FriendsOnly = 1,
    }
}
