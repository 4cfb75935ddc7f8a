// A push button that opens an address after its invoke delay, only while the network counts as
// reachable; the platform's opener takes only http and https addresses.
using CorvaEngine;

public class UIOpenUrlButton : UIPushButton
{
    public string url;

    public const string kOpenMethod = "OpenUrl";

    public static new UIOpenUrlButton Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UIOpenUrlButton>(name, position, Quaternion.identity);
    }

    public static new UIOpenUrlButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<UIOpenUrlButton>(name, position, rotation);
    }

    public override void HandlePointer(ref POINTER_INFO pointer)
    {
        if (destroyed)
            return;
        base.HandlePointer(ref pointer);
        if (!controlEnabled || IsHidden() || (int)pointer.pointerEvent != invokeOn)
            return;
        Invoke(kOpenMethod, ControlSupport.InvokeDelay(invokeDelay));
    }

    void OpenUrl()
    {
        if (Application.internetReachability != 0)
            Application.OpenURL(url);
    }

    public override void CopyFrom(SpriteRoot s, int parts)
    {
        base.CopyFrom(s, parts);
        UIOpenUrlButton b = s as UIOpenUrlButton;
        if (b != null && (parts & ControlCopyParts.ReleaseFlag) != 0)
            url = b.url;
    }
}
