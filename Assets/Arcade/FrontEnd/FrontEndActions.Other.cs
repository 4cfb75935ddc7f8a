// The remaining actions: the cross-promotion, the social log-out behind its alert, the first panel
// page reported with the tracker's context.
using System;
using CorvaEngine;

public partial class FrontEndActions
{
    // The alert's title and its second button share one text.
    public const string LogoutTitle = "Log out";
    public const string LogoutMessage = "Log out of the social network on this device?";
    public const string LogoutCancel = "Cancel";

    // Made once: every alert after the first hands the same callback.
    static Action s_LogoutCallback;

    public static Action LogoutCallback
    {
        get
        {
            if (s_LogoutCallback == null)
                s_LogoutCallback = SocialLogout;
            return s_LogoutCallback;
        }
    }

    public void OpenCrossPromo()
    {
        ValueEvent(48);
        FennowickBinding.OpenCrossPromo();
    }

    public void ConfirmSocialLogout()
    {
        AppFlags.RaiseFlag();
        DeviceUtilityBinding.ShowAlertWithButtonsAndCallbacks(LogoutTitle, LogoutMessage, LogoutCancel, LogoutTitle, null,
                                                              LogoutCallback);
    }

    public static void SocialLogout()
    {
        FennowickBinding.FBLogOut();
        ArcadeSceneController scene = ArcadeSceneController.Instance;
        if (scene != null)
            scene.HideSocialBadge(false);
    }

    public void SelectShowcaseCabinet()
    {
        Transform parent = transform.parent;
        CabinetShowcase showcase = parent == null ? null : parent.GetComponent<CabinetShowcase>();
        if (showcase != null)
            showcase.Select();
    }

    public void ContextPage0()
    {
        ParamEvent(55, CabinetKey, EventTracker.GamePrefix ?? "");
        ShowPanelPage(0);
    }
}
