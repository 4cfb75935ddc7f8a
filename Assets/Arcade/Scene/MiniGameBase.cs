// The base of the scene's mini-games: the heads-up's start and replay buttons, shown after a delay
// and hidden when a game starts or the game is left, the input lock, and the check that the game's
// object holds the parts the game plays with.
using CorvaEngine;

public class MiniGameBase : ActivatableObject
{
    const float kStartButtonDelay = 3.0f;
    const float kReplayButtonDelay = 0.1f;

    public bool timedEventOpen;
    public bool inputLocked;
    public bool gameStarted;
    public bool replayButtonShown;

    bool m_PartsChecked;
    bool m_PartsComplete;

    // What the game's object lacks of the parts the game plays with, as the warning names it; none
    // when it has them all.
    protected virtual string MissingPart()
    {
        return null;
    }

    // A game without one of its parts is left out of the room, with one warning naming its object
    // and the part, so that the rest of the room stays playable.
    public bool PartsComplete()
    {
        if (m_PartsChecked)
            return m_PartsComplete;
        m_PartsChecked = true;
        string missing = MissingPart();
        m_PartsComplete = missing == null;
        if (!m_PartsComplete)
        {
            Debug.LogWarning("Mini-game \"" + name + "\": no " + missing + ", the game is left out of the room");
            enabled = false;
        }
        return m_PartsComplete;
    }

    // Whether a selection can be played: anything but a mini-game without its parts.
    public static bool Playable(ActivatableObject touchable)
    {
        MiniGameBase game = touchable as MiniGameBase;
        return game == null || game.PartsComplete();
    }

    // The named part below the game's object, for the games' checks: the part's phrase when it is
    // missing.
    protected string NeedChild(string child)
    {
        return ChildSearch.FindBelow(transform, child) == null ? "child \"" + child + "\"" : null;
    }

    protected static string NeedField(Object value, string field)
    {
        return value == null ? "\"" + field + "\"" : null;
    }

    protected static string FirstOf(params string[] missing)
    {
        foreach (string part in missing)
        {
            if (part != null)
                return part;
        }
        return null;
    }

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
