// A player's record as the game network hands it over (native mirror: GcUserProfileData of
// Classes/EnginePlatform/GameCenterRecords.h).
using System.Runtime.InteropServices;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    [StructLayout(LayoutKind.Sequential)]
    public struct GcUserProfileData
    {
        public string userName;
        public string userID;
        // Only 1 means a friend.
        public int isFriend;
        public Texture2D image;

        public UserProfile ToUserProfile()
        {
            return new UserProfile(userName, userID, isFriend == 1, UserState.Unknown, image);
        }

        // An index outside the array is the native side's mistake: said once, nothing stored.
        public void PutInArray(ref UserProfile[] array, int number)
        {
            if (array != null && number >= 0 && number < array.Length)
                array[number] = ToUserProfile();
            else
                Debug.Log("Player record " + SocialText.Of(number) + " does not fit an array of " +
                          SocialText.Of(array == null ? 0 : array.Length) + " players; it is left out");
        }
    }
}
