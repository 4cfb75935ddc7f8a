// The device's music player as the sessions ask it: whether the player the application uses is
// playing, so that their own sounds can stay silent under the user's music.
using System.Runtime.InteropServices;

public static class MediaPlayerBinding
{
    [DllImport("__Internal")]
    static extern bool _mediaPlayerIsPlaying();

    // False off the phone.
    public static bool IsPlaying()
    {
        if (!NativeBinding.OnPhone)
            return false;
        return _mediaPlayerIsPlaying();
    }
}
