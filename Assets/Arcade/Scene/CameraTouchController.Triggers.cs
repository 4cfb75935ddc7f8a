// Walking into a selectable object in free walk selects it; walking out of it lets it go.
using CorvaEngine;

public partial class CameraTouchController
{
    static bool WalkingFreely()
    {
        ArcadeSceneController controller = ArcadeSceneController.Instance;
        return controller == null || controller.viewMode == ViewMode.FreeWalk;
    }

    void OnTriggerEnter(Collider other)
    {
        if (!WalkingFreely() || other.gameObject.name != ArcadeSceneNames.Trigger || HudShown())
            return;
        Transform parent = other.transform.parent;
        if (parent == null)
            return;
        ActivatableObject touchable = parent.GetComponent<ActivatableObject>();
        if (touchable == null || !MiniGameBase.Playable(touchable))
            return;
        EventTracker.LogEventWithParams(AnalyticsEventId.WalkedIntoObject, ArcadeSceneNames.GameKeyParam, touchable.leaderboardKey);
        selectedObject = parent.gameObject;
        ClearAndRefresh();
    }

    // A refresh with nothing to show leaves an empty holder, which shows no heads-up: walking into
    // a game is refused only while a prompt or a close-up stands.
    bool HudShown()
    {
        return hud != null && hud.transform.childCount > 0;
    }

    void OnTriggerExit(Collider other)
    {
        if (!WalkingFreely())
            return;
        if (other.transform.IsChildOf(transform) || transform.IsChildOf(other.transform))
            return;
        if (other.gameObject.name != ArcadeSceneNames.Trigger || closeUpActive)
            return;
        ClearSelectionState();
        selectedObject = null;
    }
}
