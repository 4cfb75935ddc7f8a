// A menu host whose default menu's body is drawn at half size held upright, where the landscape
// layout would not fit.
using System;
using CorvaEngine;

public class PortraitHalfMenuScreen : MenuScreen
{
    public const string BodyName = "MenuBody";

    public override void RegisterOpenedCallbacks()
    {
        base.RegisterOpenedCallbacks();
        Action[] callbacks = new Action[openedCallbacks.Length + 1];
        openedCallbacks.CopyTo(callbacks, 0);
        callbacks[openedCallbacks.Length] = HalveBodyInPortrait;
        openedCallbacks = callbacks;
    }

    void HalveBodyInPortrait()
    {
        if (currentMenu == null || OrientationManager.Instance.Orientation != OrientationManager.Portrait)
            return;
        Transform body = ChildSearch.FindBelow(currentMenu.transform, BodyName);
        if (body != null)
            body.localScale = new Vector3(0.5f, 0.5f, 0.5f);
    }
}
