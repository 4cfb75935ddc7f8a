// The room's jukebox: touched, it opens the device's media picker on the system music player, so the
// player's own songs play over the room. Repeat and shuffle stay as the player has them; only the
// menu's music action sets them.
using CorvaEngine;

public class MusicPickerProp : ActivatableObject
{
    public const int PickerOpenedEvent = 65;

    public override void Activate()
    {
        OpenPicker();
    }

    public override void AlternateAction()
    {
    }

    public static void OpenPicker()
    {
        EventTracker.LogEventWithValue((AnalyticsEventId)PickerOpenedEvent);
        MediaPlayerBinding.UseApplicationMusicPlayer(false);
        MediaPlayerBinding.ShowMediaPicker();
    }

    // A touch ray that hits the jukebox (from however far the camera is) opens the picker only while the tour stands at the jukebox and
    // the camera is still. A room without a scene controller has no tour: its jukebox is always at
    // hand, as its movie screen is.
    public void HandleTouchRay(Ray ray)
    {
        Collider own = GetComponent<Collider>();
        RaycastHit hit;
        if (own == null || !own.Raycast(ray, out hit, float.PositiveInfinity))
            return;
        ArcadeSceneController scene = ArcadeSceneController.Instance;
        if (scene == null || (scene.IsJukeboxEntryCurrent() && !scene.IsCameraAnimating()))
            OpenPicker();
    }

    void TouchEnded(Ray ray)
    {
        HandleTouchRay(ray);
    }
}
