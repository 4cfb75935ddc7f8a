// The base of the scene's mini-games: the heads-up's start and replay buttons, shown after a delay
// and hidden when a game starts or the game is left, and the input lock.
public class MiniGameBase : ActivatableObject
{
    const float kStartButtonDelay = 3.0f;
    const float kReplayButtonDelay = 0.1f;

    public bool timedEventOpen;
    public bool inputLocked;
    public bool gameStarted;
    public bool replayButtonShown;

    public override void Deactivate()
    {
        isActive = false;
        CancelStartButton();
        CancelReplayButton();
        ArcadeSceneController controller = ArcadeSceneController.Instance;
        if (controller != null)
        {
            controller.HideSceneOverlayA(false);
            controller.HideSceneOverlayB(false);
        }
    }

    public override void Activate()
    {
        isActive = true;
        gameStarted = false;
        Invoke("RevealStartButton", kStartButtonDelay);
        ArcadeSceneController controller = ArcadeSceneController.Instance;
        if (controller != null)
        {
            controller.HideSceneOverlayA(true);
            controller.HideSceneOverlayB(true);
        }
    }

    public virtual void UpdateHudButtons(bool hideAll)
    {
        ArcadeSceneController controller = ArcadeSceneController.Instance;
        if (controller == null)
            return;
        controller.HideStartButton(hideAll || gameStarted);
        controller.HideReplayButton(hideAll || !replayButtonShown);
    }

    public virtual void LockInput()
    {
        inputLocked = true;
    }

    public virtual void UnlockInput()
    {
        inputLocked = false;
    }

    public virtual void EndGame()
    {
        Invoke("RevealReplayButton", kReplayButtonDelay);
    }

    public virtual void StartGame()
    {
        gameStarted = true;
        CancelStartButton();
        CancelReplayButton();
    }

    public void RevealStartButton()
    {
        ArcadeSceneController controller = ArcadeSceneController.Instance;
        if (!gameStarted && controller != null)
            controller.HideStartButton(false);
    }

    public void CancelStartButton()
    {
        CancelInvoke("RevealStartButton");
        ArcadeSceneController controller = ArcadeSceneController.Instance;
        if (controller != null)
            controller.HideStartButton(true);
    }

    public void RevealReplayButton()
    {
        ArcadeSceneController controller = ArcadeSceneController.Instance;
        if (controller == null)
            return;
        replayButtonShown = true;
        controller.HideReplayButton(false);
    }

    public void CancelReplayButton()
    {
        CancelInvoke("RevealReplayButton");
        ArcadeSceneController controller = ArcadeSceneController.Instance;
        if (controller == null)
            return;
        replayButtonShown = false;
        controller.HideReplayButton(true);
    }
}
