// A player as scripts see them on the game network.
using CorvaEngine.SocialPlatforms.GameCenter;

namespace CorvaEngine.SocialPlatforms
{
    public interface IUserProfile
    {
        string userName { get; }
        string id { get; }
        bool isFriend { get; }
        UserState state { get; }
    }
}
