// A player's presence; the game network reports none, so every profile made here is Unknown.
namespace CorvaEngine.SocialPlatforms.GameCenter
{
    public enum UserState
    {
        Online = 0,
        Away = 1,
        Busy = 2,
        Unknown = 3,
        Playing = 4,
    }
}
