// The player signed in on this device.
namespace CorvaEngine.SocialPlatforms
{
    public interface ILocalUser : IUserProfile
    {
        bool authenticated { get; }
    }
}
