// The guided tour: the rig rides the dolly's leg clips between the 18 stops, and the camera
// controller answers for each stop's view.
using System;
using System.Collections;
using CorvaEngine;

public partial class ArcadeSceneController
{
    const float kArrivalPollSeconds = 0.1f;

    public int currentStop = ArcadeSceneNames.FirstStopIndex;
    public Animation dolly;
    public Vector3 viewPosition;
    public Vector3 viewTarget;
    public int viewKind;
    public Vector3 rigRight;
    public bool orbitEnabled;
    public bool flyInBusy;

    public static event Action ArrivedAtStop;

    static int StopCount
    {
        get { return ArcadeSceneNames.StopNodes.Length; }
    }

    public bool IsAtHomeView()
    {
        return CurrentStopId() == ArcadeSceneNames.StopIds[ArcadeSceneNames.HomeStopIndex];
    }

    public bool IsAtEighthStop()
    {
        return CurrentStopId() == ArcadeSceneNames.StopIds[ArcadeSceneNames.EighthStopIndex];
    }

    // The jukebox is the tour's last stop.
    public bool IsJukeboxEntryCurrent()
    {
        return CurrentStopId() == ArcadeSceneNames.StopIds[ArcadeSceneNames.StopIds.Length - 1];
    }

    // The dolly on a leg or the camera flying in to a stop.
    public bool IsCameraAnimating()
    {
        return DollyIsMoving() || flyInBusy;
    }

    public string CurrentStopId()
    {
        if (currentStop < 0 || currentStop >= ArcadeSceneNames.StopIds.Length)
            return null;
        return ArcadeSceneNames.StopIds[currentStop];
    }

    // The last stop with the identifier wins; an unknown identifier keeps the stop.
    public void SelectStopById(string id)
    {
        for (int i = 0; i < ArcadeSceneNames.StopIds.Length; ++i)
        {
            if (ArcadeSceneNames.StopIds[i] == id)
                currentStop = i;
        }
        SelectCurrentView();
    }

    void SelectCurrentView()
    {
        if (cameraController == null)
            return;
        cameraController.SelectStopObject(CurrentStopId());
        LoadViewPose(CurrentStopId());
    }

    public void LoadViewPose(string id)
    {
        if (cameraController != null)
            cameraController.LoadView(id, out viewPosition, out viewTarget, out viewKind);
    }

    void StepForward()
    {
        currentStop = (currentStop + 1) % StopCount;
        SelectCurrentView();
    }

    void StepBack()
    {
        currentStop = currentStop <= 0 ? StopCount - 1 : currentStop - 1;
        SelectCurrentView();
    }

    public void JumpToStop(string id)
    {
        SelectStopById(id);
        SnapToStop();
    }

    public void SnapCameraToView(float angle)
    {
        StopAllCoroutines();
        if (cameraRig == null)
            return;
        cameraRig.transform.position = viewPosition;
        cameraRig.transform.LookAt(viewTarget);
        IArcadeFrontEnd frontEnd = ArcadeFrontEnd.For("clearing the screen tint");
        if (frontEnd != null)
            frontEnd.SetScreenTint(new Color(0f, 0f, 0f, 0f));
        cameraRig.transform.RotateAround(viewTarget, Vector3.up, angle);
    }

    // The dolly.

    void PlayClip(string name, float normalizedTime, float speed)
    {
        if (dolly == null)
            return;
        AnimationState leg = dolly[name];
        if (leg == null)
        {
            Debug.LogError("Arcade scene: the dolly has no leg \"" + name + "\"");
            return;
        }
        dolly.Stop();
        leg.enabled = true;
        leg.weight = 1f;
        leg.speed = speed;
        leg.normalizedTime = normalizedTime;
        if (speed == 0f)
        {
            dolly.Sample();
            dolly.Stop();
        }
    }

    public bool DollyIsMoving()
    {
        return dolly != null && dolly.isPlaying;
    }

    AnimationState PlayingLeg()
    {
        if (dolly == null)
            return null;
        foreach (AnimationState leg in dolly)
        {
            if (dolly.IsPlaying(leg.name))
                return leg;
        }
        return null;
    }

    public void FinishLegNow()
    {
        if (dolly == null)
            return;
        foreach (AnimationState leg in dolly)
        {
            if (leg.speed == 0f)
                continue;
            leg.normalizedTime = leg.speed < 0f ? 0f : 1f;
            leg.speed = 0f;
        }
    }

    void SnapToStop()
    {
        if (cameraController != null)
            cameraController.ResetCameraPose();
        PlayClip(ArcadeSceneNames.LegClip(currentStop), 0f, 0f);
        if (state == StateEnum.Arcade && cameraController != null)
            cameraController.RefreshHud();
    }

    void PlayForward()
    {
        if (cameraController != null)
            cameraController.ResetCameraPose();
        PlayClip(ArcadeSceneNames.LegClip(currentStop), 0f, ArcadeSceneNames.LegSpeeds[currentStop]);
    }

    void PlayBackward()
    {
        if (cameraController != null)
            cameraController.ResetCameraPose();
        int from = (currentStop - 1 + StopCount) % StopCount;
        PlayClip(ArcadeSceneNames.LegClip(from), 1f, -ArcadeSceneNames.LegSpeeds[from]);
    }

    public void NextStop()
    {
        if (flyInBusy)
            return;
        ClearCameraMarkers();
        if (!DollyIsMoving())
        {
            PlayForward();
            StepForward();
            if (cameraController != null)
                cameraController.ClearSelectionState();
            CoroutineHost.Run(gameObject, WaitForAnimation(Arrive));
            return;
        }
        AnimationState leg = PlayingLeg();
        if (leg != null && leg.speed < 0f)
        {
            StepForward();
            leg.speed = -leg.speed;
            LogLeg(AnalyticsEventId.TourLegReversed, leg.name, ArcadeSceneNames.Backward);
        }
        else
        {
            SnapToStop();
            LogLeg(AnalyticsEventId.TourLegSkipped, leg == null ? string.Empty : leg.name, ArcadeSceneNames.Forward);
        }
    }

    public void PreviousStop()
    {
        if (flyInBusy)
            return;
        ClearCameraMarkers();
        if (!DollyIsMoving())
        {
            PlayBackward();
            StepBack();
            if (cameraController != null)
                cameraController.ClearSelectionState();
            CoroutineHost.Run(gameObject, WaitForAnimation(Arrive));
            return;
        }
        AnimationState leg = PlayingLeg();
        if (leg != null && leg.speed > 0f)
        {
            StepBack();
            leg.speed = -leg.speed;
            LogLeg(AnalyticsEventId.TourLegReversed, leg.name, ArcadeSceneNames.Forward);
        }
        else
        {
            SnapToStop();
            LogLeg(AnalyticsEventId.TourLegSkipped, leg == null ? string.Empty : leg.name, ArcadeSceneNames.Backward);
        }
    }

    static void LogLeg(AnalyticsEventId id, string route, string direction)
    {
        EventTracker.LogEventWithParams(id, ArcadeSceneNames.RouteParam, route, ArcadeSceneNames.DirectionParam, direction);
    }

    // Waits for the dolly to stop, then runs the callback.
    public IEnumerator WaitForAnimation(Action then)
    {
        while (DollyIsMoving())
            yield return new WaitForSeconds(kArrivalPollSeconds);
        then();
    }

    void Arrive()
    {
        if (state == StateEnum.Arcade && cameraController != null)
            cameraController.RefreshHud();
        UpdateBestScoreLabel();
        if (cameraController != null && cameraController.selectedTouchable != null)
            cameraController.selectedTouchable.PlayActivationSound();
        Action arrived = ArrivedAtStop;
        if (arrived != null)
            arrived();
    }

    // The first move into the arcade: from wherever the welcome screen left the camera back to its
    // base pose under the pivot, the tour held still until it is over.
    void FirstCameraMove(float seconds)
    {
        flyInBusy = true;
        if (cameraController != null)
        {
            cameraController.Deselect();
            LoadViewPose(CurrentStopId());
            cameraController.FlyBack(seconds);
        }
        if (cameraRig != null)
            rigRight = cameraRig.transform.right;
        Invoke("EndFlyIn", seconds);
    }

    void EndFlyIn()
    {
        flyInBusy = false;
    }
}
