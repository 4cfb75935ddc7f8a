// The close-up: playing the selected object flies the camera to its view; returning flies it back
// to its base pose under the pivot. Both moves are a facing tween and a travel tween of one length.
using CorvaEngine;

public partial class CameraTouchController
{
    public void PlaySelected()
    {
        if (hud != null || selectedObject == null)
            return;
        // A mini-game left out of the room (its object lacks a part) is not played.
        if (!MiniGameBase.Playable(selectedObject.GetComponent<ActivatableObject>()))
            return;
        selectedTouchable = selectedObject.GetComponent<ActivatableObject>();
        ArcadeSceneController controller = ArcadeSceneController.Instance;
        string key = selectedTouchable == null ? string.Empty : selectedTouchable.leaderboardKey;
        string mode = controller == null ? string.Empty : controller.ModeNameForEvents();
        EventTracker.LogEventWithParams(AnalyticsEventId.ObjectPlayed, ArcadeSceneNames.GameKeyParam, key,
                                        ArcadeSceneNames.ViewModeParam, mode);
        EventTracker.StartTimedEventWithParamsById(AnalyticsEventId.ObjectPlayTime, ArcadeSceneNames.GameKeyParam, key);
        selectedObject.BroadcastMessage(ArcadeSceneNames.ActivateMessage, SendMessageOptions.DontRequireReceiver);
        if (selectedTouchable == null || selectedTouchable.skipCameraMove)
        {
            Debug.Log("Camera controller: \"" + selectedObject.name + "\" keeps the camera where it is");
        }
        else if (FlyToSelected(selectedTouchable.cameraMoveTime))
        {
            closeUpActive = true;
            if (pivot != null)
                pivot.SendMessage(ArcadeSceneNames.SetControlsLocked, true, SendMessageOptions.DontRequireReceiver);
            if (controller != null)
            {
                controller.SetPanelButtonsVisible(false);
                // Only a stop of the tour has a stop to select: an object walked into in free walk
                // keeps its selection (selecting by its name would put the tour's stop in its place).
                string id = selectedObject.name;
                if (System.Array.IndexOf(ArcadeSceneNames.StopIds, id) >= 0)
                {
                    controller.SelectStopById(id);
                    controller.LoadViewPose(id);
                }
            }
            RefreshHud();
        }
        if (controller != null && controller.DollyIsMoving())
            controller.FinishLegNow();
    }

    public bool FlyToSelected(float seconds)
    {
        if (selectedObject == null)
            return false;
        Transform viewPoint = selectedObject.transform.Find(ArcadeSceneNames.ViewPoint);
        Transform target = selectedObject.transform.Find(ArcadeSceneNames.ViewTarget);
        Transform alternative = selectedObject.transform.Find(ArcadeSceneNames.AlternativeViewPoint);
        if (viewPoint == null || target == null)
        {
            Deselect();
            return false;
        }
        Vector3 pivotGoal = alternative != null ? alternative.position : viewPoint.position;
        Vector3 start = pivot != null ? pivot.transform.position : transform.position;
        Vector3 lookPoint = transform.TransformPoint(0f, 0f, 1f);
        if (pivot != null)
        {
            pivot.transform.position = pivotGoal;
            pivot.transform.LookAt(target);
        }
        transform.position = viewPoint.position;
        transform.LookAt(target.position);
        transform.position = start;
        StartMove(lookPoint, viewPoint, seconds);
        return true;
    }

    public void FlyBack(float seconds)
    {
        Vector3 position = transform.position;
        Vector3 lookPoint = transform.TransformPoint(0f, 0f, 1f);
        ResetCameraPose();
        Vector3 home = transform.position;
        transform.position = position;
        StartMove(lookPoint, home, seconds);
    }

    void StartMove(Vector3 lookPoint, object place, float seconds)
    {
        Tweener.FaceFrom(gameObject, Tweener.BuildArgTable("facetarget", lookPoint, "curve", CurveKind.Linear, "seconds", seconds));
        Tweener.TravelTo(gameObject, Tweener.BuildArgTable("place", place, "seconds", seconds, "curve", CurveKind.Linear,
                                                           "fromcurrent", false, "alongroute", false, "facelag", 0f));
    }

    // Refused while the camera still moves.
    public void ReturnFromCloseUp()
    {
        if (IsTweening())
            return;
        ResetOrbitAngles();
        FlyBack(selectedTouchable == null ? kDefaultMoveTime : selectedTouchable.cameraMoveTime);
        CloseCloseUp();
    }

    public void CloseCloseUp()
    {
        ArcadeSceneController controller = ArcadeSceneController.Instance;
        if ((controller == null || controller.viewMode != ViewMode.Tour) && pivot != null)
            pivot.SendMessage(ArcadeSceneNames.SetControlsLocked, false, SendMessageOptions.DontRequireReceiver);
        ClearSelectionState();
        ClearAndRefresh();
        Deselect();
        closeUpActive = false;
        if (controller != null)
        {
            controller.SetPanelButtonsVisible(true);
            controller.UpdateBestScoreLabel();
        }
    }
}
