// The device's music player as the sessions ask it: whether the player the application uses is
// playing, so that their own sounds can stay silent under the user's music.
using System.Runtime.InteropServices;

public static class MediaPlayerBinding
{
    [DllImport("__Internal")]
    static extern bool _mediaPlayerIsPlaying();

    [DllImport("__Internal")]
    static extern bool _mediaPlayerIsiPodMusicPlaying();

    // False off the phone.
    public static bool IsPlaying()
    {
        if (!NativeBinding.OnPhone)
            return false;
        return _mediaPlayerIsPlaying();
    }

    // Whether the system music player plays the user's library; false off the phone.
    public static bool IsiPodMusicPlaying()
    {
        if (!NativeBinding.OnPhone)
            return false;
        return _mediaPlayerIsiPodMusicPlaying();
    }
}
