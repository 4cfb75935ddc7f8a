// The pool game's lifecycle: the rack of indicators made on activation, the pointer listener, a new
// game with its analytics, the end of a turn, and the racking of the balls.
using CorvaEngine;

public partial class PoolGame
{
    public override void Activate()
    {
        base.Activate();
        CreateRack();
        LockInput();
        RegisterPointerListener();
        StopTurn();
    }

    public override void Deactivate()
    {
        base.Deactivate();
        DestroyRack();
        LockInput();
        UnregisterPointerListener();
        StopTurn();
    }

    public override void StartGame()
    {
        base.StartGame();
        NewGame();
    }

    public override void UpdateHudButtons(bool hideAll)
    {
        base.UpdateHudButtons(hideAll);
        if (rack != null)
            rack.gameObject.SetActive(!hideAll);
    }

    public void CreateRack()
    {
        DestroyRack();
        if (rackPrefab == null)
            return;
        GameObject made = Object.Instantiate(rackPrefab) as GameObject;
        if (made == null)
            return;
        made.transform.parent = transform;
        rack = made.GetComponent<BallRack>();
        if (rack == null)
            Debug.LogError("PoolGame on " + gameObject.name + ": the rack prefab " + rackPrefab.name + " has no BallRack; no indicators.");
        else
            rack.SetAlpha(rackDimAlpha);
    }

    public void DestroyRack()
    {
        if (rack != null)
            Destroy(rack.gameObject);
        rack = null;
    }

    public void RegisterPointerListener()
    {
        if (UIManager.Exists)
            UIManager.Instance.AddPointerListener(OnPointer);
        GameObject found = GameObject.Find(ArcadeSceneNames.PoolCamera);
        cameraTransform = found != null ? found.transform : null;
    }

    public void UnregisterPointerListener()
    {
        if (UIManager.Exists)
            UIManager.Instance.RemovePointerListener(OnPointer);
        cameraTransform = null;
    }

    public void NewGame()
    {
        StopTurn();
        EventTracker.LogEventWithValue(AnalyticsEventId.PoolGameStarted);
        EventTracker.StartTimedEventById(AnalyticsEventId.PoolGameTime);
        UnlockInput();
        RackBalls();
        if (cueBall != null)
            cameraPivot = cueBall.transform;
        SettleCamera();
        gameInProgress = true;
    }

    public void StopTurn()
    {
        if (gameInProgress)
            EventTracker.EndTimedEventById(AnalyticsEventId.PoolGameTime);
        gameInProgress = false;
        firstHitBall = null;
        StopAllCoroutines();
        movingBalls = 0;
        foreach (PoolBall ball in balls)
        {
            if (ball != null)
                ball.Hide(true);
        }
        if (aimIndicator != null)
            aimIndicator.Hide(true);
    }

    public void RackBalls()
    {
        SceneSound.PlayAtCamera(rackClip);
        foreach (PoolBall ball in balls)
        {
            if (ball == null)
                continue;
            ball.Hide(false);
            ball.ResetBall();
        }
        if (rack != null)
            rack.FadeAll(rackLitAlpha);
    }
}
