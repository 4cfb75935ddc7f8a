// The cabinet actions, on the camera's focus controller: operations 1 to 4 are the close-up on the
// focused cabinet, the return from it, the focused object's own game and leaving the close-up; the
// side operation shows the close-up's heads-up, operations A and B turn the view a step left or
// right. The controller is idle while it does not move.
using CorvaEngine;

public partial class FrontEndActions
{
    // The tour panel's play: a focused cabinet starts its game; a stop that keeps the camera where it is
    // (the prop shelf) has no heads-up to play it from and is activated at once; any other selection (a
    // mini-game) is played as the prompt's button plays it.
    public void PlayFocusedCabinet()
    {
        ParamEvent(46);
        GameUtils.UseDefaultCabinetVariant = true;
        CameraTouchController focus = FocusController();
        if (focus == null)
            return;
        IArcadeFrontEnd frontEnd = ArcadeFrontEnd.Current;
        GameObject selected = focus.selectedObject;
        ActivatableObject touchable = selected == null ? null : selected.GetComponent<ActivatableObject>();
        if (frontEnd != null && touchable != null && touchable.skipCameraMove && !frontEnd.HasCabinet(selected))
            touchable.Activate();
        else if (selected != null && !focus.SelectedIsCabinet())
            PlaySelected();
        else
            focus.LaunchSelectedCabinet();
    }

    // The prompt's buttons: the camera flies in to the selection, which the prompt (the heads-up
    // the button is on) gives way to first, as playing asks for no heads-up over the view.
    public void PlaySelected()
    {
        CameraTouchController focus = FocusController();
        if (focus == null || focus.selectedObject == null || focus.closeUpActive)
            return;
        focus.DestroyHud();
        focus.PlaySelected();
    }

    public void LaunchFocusedCabinet()
    {
        ParamEvent(45);
        CameraTouchController focus = FocusController();
        if (focus != null)
            focus.LaunchSelectedCabinet();
    }

    public void CabinetAction1()
    {
        ParamEvent(52);
        CameraTouchController focus = FocusController();
        if (focus != null)
            focus.PlaySelected();
    }

    public void CabinetAction2()
    {
        ParamEvent(52);
        CameraTouchController focus = FocusController();
        if (focus != null)
            focus.ReturnFromCloseUp();
    }

    public void CabinetAction3()
    {
        EventTracker.SendEventWithParamsById((AnalyticsEventId)39, new[] { CabinetKey }, new[] { FocusedCabinetName() });
        ParamEvent(52);
        CameraTouchController focus = FocusController();
        if (focus != null)
            focus.StartSelectedGame();
    }

    public void CabinetAction4()
    {
        CameraTouchController focus = FocusController();
        if (focus != null)
            focus.LeaveCloseUp();
    }

    public void CabinetSideAction()
    {
        ParamEvent(InSecondViewMode() ? 35 : 28);
        CameraTouchController focus = FocusController();
        if (focus != null && !focus.IsTweening())
            focus.ShowCloseUpHud();
    }

    public void FocusControllerOpA()
    {
        CameraTouchController focus = FocusController();
        if (focus != null)
            focus.StepViewLeft();
    }

    public void FocusControllerOpB()
    {
        CameraTouchController focus = FocusController();
        if (focus != null)
            focus.StepViewRight();
    }

    public void ShowCabinetDetail()
    {
        ParamEvent(49);
        OpenDetail();
    }

    static CabinetDetail FocusedDetail()
    {
        CameraTouchController focus = FocusController();
        return focus == null || focus.selectedObject == null ? null : focus.selectedObject.GetComponent<CabinetDetail>();
    }

    static void SetOverlaysVisible(bool visible)
    {
        CameraTouchController focus = FocusController();
        if (focus != null)
            focus.ShowHud(visible);
        ArcadeSceneController scene = Scene();
        if (scene != null)
            scene.SetPanelVisible(visible);
    }

    public void OpenDetail()
    {
        CabinetDetail detail = FocusedDetail();
        ParamEvent(54, CabinetKey, detail == null ? "" : detail.detailName);
        if (detail == null || detail.template == null)
            return;
        SetOverlaysVisible(false);
        GameObject copy = (GameObject)Instantiate(detail.template);
        copy.name = detail.detailName;
    }

    // On the detail's close button: the detail (the button's parent) goes, the overlays come back.
    public void CloseDetail()
    {
        ParamEvent(55, CabinetKey, gameObject.name);
        Transform parent = transform.parent;
        if (parent != null)
            Destroy(parent.gameObject);
        SetOverlaysVisible(true);
    }
}
