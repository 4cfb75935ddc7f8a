// A radio button bound to one panel: selecting it brings the panel in, being deselected (another
// tab of the group was chosen) dismisses the panel when it is the one on screen. In toggle mode
// each click brings the panel in or sends it out in turn, and the value follows. The panel goes
// through a navigator when one is known (set, or the panel's container at start), otherwise
// through its own enter and exit.
using CorvaEngine;

public class UIPanelTabButton : UIRadioButton
{
    public UIPanelNavigator panelNavigator;
    public UIPanelBase panel;
    public bool toggleMode;
    public bool selectOnStart = true;
    protected bool panelShown = true;
    protected bool clickInProgress;

    public static new UIPanelTabButton Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UIPanelTabButton>(name, position, Quaternion.identity);
    }

    public static new UIPanelTabButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<UIPanelTabButton>(name, position, rotation);
    }

    public bool PanelShown { get { return panelShown; } }

    public override void Start()
    {
        if (started)
            return;
        base.Start();
        if (SpriteKitPlayMode.IsPlaying)
        {
            // A container of another kind counts as no navigator.
            if (panelNavigator == null && panel != null && panel.Container != null)
                panelNavigator = panel.Container as UIPanelNavigator;
            panelShown = selectOnStart;
            Value = selectOnStart;
        }
        if (hideAtStart && hidden)
            Hide(true);
    }

    public override bool Value
    {
        get { return base.Value; }
        set
        {
            base.Value = value;
            // In toggle mode the click does the panel's work itself.
            if (toggleMode ? clickInProgress : value == panelShown)
                return;
            if (panel != null)
            {
                if (panelNavigator != null)
                {
                    if (value)
                        panelNavigator.BringIn(panel, PanelNavDirection.Forward);
                    else if (panelNavigator.CurrentPanel == panel)
                        panelNavigator.Dismiss();
                }
                else if (value)
                    panel.EnterPanel();
                else
                    panel.ExitPanel();
            }
            panelShown = value;
        }
    }

    public override void HandlePointer(ref POINTER_INFO pointer)
    {
        if (destroyed)
            return;
        clickInProgress = true;
        try
        {
            base.HandlePointer(ref pointer);
            if (controlEnabled && !IsHidden() && panel != null && (int)pointer.pointerEvent == invokeOn)
                ActOnPanel();
        }
        finally
        {
            clickInProgress = false;
        }
    }

    public void ActOnPanel()
    {
        if (panel == null)
            return;
        if (!toggleMode)
        {
            if (panelNavigator != null)
                panelNavigator.BringIn(panel, PanelNavDirection.Forward);
            else
                panel.EnterPanel();
            return;
        }
        if (panelNavigator != null)
        {
            if (panelNavigator.CurrentPanel == panel)
            {
                panelNavigator.Dismiss(PanelNavDirection.Forward);
                panelShown = false;
            }
            else
            {
                panelNavigator.BringIn(panel);
                panelShown = true;
            }
        }
        else
        {
            if (panelShown)
                panel.ExitPanel();
            else
                panel.EnterPanel();
            panelShown = !panelShown;
        }
        base.Value = panelShown;
    }

    public override void CopyFrom(SpriteRoot s, int parts)
    {
        base.CopyFrom(s, parts);
        UIPanelTabButton b = s as UIPanelTabButton;
        if (b == null)
            return;
        if ((parts & ControlCopyParts.ReleaseFlag) != 0)
        {
            toggleMode = b.toggleMode;
            panelNavigator = b.panelNavigator;
            panel = b.panel;
            selectOnStart = b.selectOnStart;
        }
        if ((parts & ControlCopyParts.Status) != 0)
            Value = b.Value;
    }
}
