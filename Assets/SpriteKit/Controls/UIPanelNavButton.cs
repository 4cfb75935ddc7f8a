// A push button that acts on the panel navigator before its own click handling: brings a named
// panel in, dismisses, toggles, or steps forward or back. Without a navigator of its own it takes
// the registered one at the first click, and without any it is a plain push button.
using System;
using CorvaEngine;

public class UIPanelNavButton : UIPushButton
{
    public UIPanelNavigator panelNavigator;
    public string targetPanel;
    public PanelNavAction navAction = PanelNavAction.BRING_IN;
    public bool cancelOtherPointers = true;

    public static new UIPanelNavButton Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UIPanelNavButton>(name, position, Quaternion.identity);
    }

    public static new UIPanelNavButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<UIPanelNavButton>(name, position, rotation);
    }

    public override void HandlePointer(ref POINTER_INFO pointer)
    {
        if (destroyed)
            return;
        if (controlEnabled && !IsHidden() && (int)pointer.pointerEvent == invokeOn)
        {
            if (panelNavigator == null)
            {
                if (UIPanelNavigator.Instance == null)
                {
                    base.HandlePointer(ref pointer);
                    return;
                }
                panelNavigator = UIPanelNavigator.Instance;
            }
            if (cancelOtherPointers && UIManager.Exists)
                UIManager.Instance.ReleaseAllTargetsExcept(pointer.slot);
            Act();
        }
        base.HandlePointer(ref pointer);
    }

    bool TargetIsCurrent()
    {
        UIPanelBase current = panelNavigator.CurrentPanel;
        return current != null && string.Compare(current.name, targetPanel, StringComparison.CurrentCultureIgnoreCase) == 0;
    }

    void Act()
    {
        switch (navAction)
        {
            case PanelNavAction.BRING_IN:
                panelNavigator.BringIn(targetPanel);
                break;
            case PanelNavAction.BRING_IN_FORWARD:
                panelNavigator.BringIn(targetPanel, PanelNavDirection.Forward);
                break;
            case PanelNavAction.BRING_IN_BACK:
                panelNavigator.BringIn(targetPanel, PanelNavDirection.Back);
                break;
            case PanelNavAction.DISMISS_IF_CURRENT:
                if (TargetIsCurrent())
                    panelNavigator.Dismiss(PanelNavDirection.Forward);
                break;
            case PanelNavAction.DISMISS_CURRENT:
                panelNavigator.Dismiss(PanelNavDirection.Forward);
                break;
            case PanelNavAction.TOGGLE:
                if (TargetIsCurrent())
                    panelNavigator.Dismiss(PanelNavDirection.Forward);
                else
                    panelNavigator.BringIn(targetPanel);
                break;
            case PanelNavAction.MOVE_FORWARD:
                panelNavigator.MoveForward();
                break;
            case PanelNavAction.MOVE_BACK:
                panelNavigator.MoveBack();
                break;
            case PanelNavAction.BRING_IN_IMMEDIATE:
                panelNavigator.BringInImmediate(targetPanel);
                break;
            case PanelNavAction.DISMISS_IMMEDIATE:
                panelNavigator.DismissImmediate(PanelNavDirection.Forward);
                break;
        }
    }

    public override void CopyFrom(SpriteRoot s, int parts)
    {
        base.CopyFrom(s, parts);
        UIPanelNavButton b = s as UIPanelNavButton;
        if (b == null || (parts & ControlCopyParts.ReleaseFlag) == 0)
            return;
        panelNavigator = b.panelNavigator;
        navAction = b.navAction;
        targetPanel = b.targetPanel;
    }
}
