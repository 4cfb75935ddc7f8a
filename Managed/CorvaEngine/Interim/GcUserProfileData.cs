// Interim: a player's record as the game network hands it over.
using System.Runtime.InteropServices;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    [StructLayout(LayoutKind.Sequential)]
    public struct GcUserProfileData
    {
        public string userName;
        public string userID;
        public int isFriend;
        public Texture2D image;
    }
}
