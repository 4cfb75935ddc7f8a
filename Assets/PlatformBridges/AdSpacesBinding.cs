// The ad service: the event tracker starts it once, at the analytics session's start.
using System.Runtime.InteropServices;

public static class AdSpacesBinding
{
    [DllImport("__Internal")]
    static extern void _adSpacesInitialize(bool enableTestAds);

    // With true the service serves test ads; nothing off the phone.
    public static void Initialize(bool enableTestAds)
    {
        if (NativeBinding.OnPhone)
            _adSpacesInitialize(enableTestAds);
    }
}
