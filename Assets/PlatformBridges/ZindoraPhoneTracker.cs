// The analytics tracker of the phone build: the tracker unchanged but for the identifier it reports
// under, which the native side answers (this install's random identifier). A scene holds it; it is
// used only on the phone, so the call has no platform test.
using System.Runtime.InteropServices;

public class ZindoraPhoneTracker : ZindoraPlugin.ZindoraTracker
{
    [DllImport("__Internal")]
    static extern string _zindoraMacAddress();

    public ZindoraPhoneTracker()
    {
    }

    // Exactly the native text; null when the native side has none.
    public override string GetDeviceIdentifier()
    {
        return _zindoraMacAddress();
    }
}
