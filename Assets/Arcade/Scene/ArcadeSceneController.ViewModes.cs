// The view modes: what each lets the camera and the rig do, and the arcade panel that goes with it.
using CorvaEngine;

public partial class ArcadeSceneController
{
    void SetViewMode(ViewMode mode)
    {
        viewMode = mode;
        ApplyViewMode();
        if (currentPanel != null)
        {
            Destroy(currentPanel);
            if (cameraController != null)
                cameraController.ClearSelectionState();
        }
        currentPanel = BuildArcadePanel();
        UpdateBestScoreLabel();
    }

    void ApplyViewMode()
    {
        bool inArcade = state == StateEnum.Arcade;
        switch (viewMode)
        {
            case ViewMode.NotStarted:
                SetTouchInput(false);
                SendToRig(ArcadeSceneNames.SetControlsLocked, true);
                break;
            case ViewMode.Tour:
                orbitEnabled = inArcade;
                SetTouchInput(inArcade);
                SendToRig(ArcadeSceneNames.SetControlsLocked, true);
                if (inArcade && cameraController != null)
                {
                    cameraController.SelectStopObject(CurrentStopId());
                    cameraController.RefreshHud();
                }
                break;
            case ViewMode.FreeWalk:
                SetTouchInput(inArcade);
                SendToRig(ArcadeSceneNames.SetControlsLocked, !inArcade);
                break;
        }
    }

    GameObject BuildArcadePanel()
    {
        switch (viewMode)
        {
            case ViewMode.Tour:
                if (cameraController != null)
                    cameraController.RefreshHud();
                return MakePanel(tourPanel);
            case ViewMode.FreeWalk:
                return MakePanel(freeWalkPanel);
            default:
                return null;
        }
    }

    public void ToggleViewMode()
    {
        if (viewMode == ViewMode.Tour)
            SetViewMode(ViewMode.FreeWalk);
        else if (viewMode == ViewMode.FreeWalk)
            SetViewMode(ViewMode.Tour);
        if (cameraController != null && cameraController.closeUpActive)
            cameraController.CloseCloseUp();
        SnapToStop();
        // The stop's object stays selected only on the tour: a walker selects by walking into a
        // game, which the stop's prompt would refuse while it stands.
        if (cameraController != null && viewMode == ViewMode.FreeWalk)
            cameraController.selectedObject = null;
        if (cameraController != null)
            cameraController.ClearAndRefresh();
    }
}
