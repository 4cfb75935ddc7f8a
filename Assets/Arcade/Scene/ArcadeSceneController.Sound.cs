// The ambient loop and the welcome sounds, the orientation and media events, and pause.
using System.Collections;
using CorvaEngine;

public partial class ArcadeSceneController
{
    static bool LibraryMusicPlays()
    {
        return MediaPlayerBinding.IsiPodMusicPlaying() || MediaPlayerBinding.IsPlaying();
    }

    void PlayAmbientLoop()
    {
        if (ambientSource != null && ambientSource.clip != null && !LibraryMusicPlays())
            ambientSource.Play();
    }

    void StopAmbientLoop()
    {
        if (ambientSource != null && ambientSource.clip != null)
            ambientSource.Stop();
    }

    IEnumerator WelcomeSounds()
    {
        SceneSound.PlayAtCamera(welcomeClip);
        yield return new WaitForSeconds(welcomeClip.length);
        if (state == StateEnum.Welcome)
            SceneSound.PlayAtCamera(welcomeFollowUpClip);
    }

    void OnEnable()
    {
        OrientationManager.OrientationChanged += OnOrientationChanged;
        MediaPlayerManager.pickerCancelledEvent += OnMediaPickerCancelled;
        MediaPlayerManager.itemsPickedEvent += OnMediaItemsPicked;
    }

    void OnDisable()
    {
        OrientationManager.OrientationChanged -= OnOrientationChanged;
        MediaPlayerManager.pickerCancelledEvent -= OnMediaPickerCancelled;
        MediaPlayerManager.itemsPickedEvent -= OnMediaItemsPicked;
    }

    // The player's music replaces the room's loop; when the picker is left without a pick the loop
    // comes back. Game scenes have their own sounds and are left alone.
    static bool InArcadeScene()
    {
        return Application.loadedLevelName == ArcadeSceneNames.ArcadeSceneName;
    }

    void OnMediaPickerCancelled()
    {
        if (InArcadeScene())
            PlayAmbientLoop();
    }

    void OnMediaItemsPicked(int count)
    {
        if (InArcadeScene())
            StopAmbientLoop();
    }

    void OnOrientationChanged(int orientation)
    {
        if (state == StateEnum.Welcome || state == StateEnum.MainMenu)
            BuildPanel();
    }

    // Pausing keeps whether the player's music played and pauses it; resuming plays it again, lets
    // the system turn the screen again and takes up the room as it is.
    void OnApplicationPause(bool paused)
    {
        if (Instance != this)
            return;
        if (paused)
        {
            musicWasPlaying = LibraryMusicPlays();
            MediaPlayerBinding.Pause();
            OrientationManager.Instance.NotifyCurrentOrientation();
            StopAmbientLoop();
            return;
        }
        if (musicWasPlaying)
            MediaPlayerBinding.Play();
        OrientationManager.Instance.ApplyPlatformRotation(OrientationManager.RotationMode.Any);
        OrientationManager.Instance.NotifyCurrentOrientation();
        InitialiseScene(true);
        IArcadeFrontEnd frontEnd = ArcadeFrontEnd.For("clearing the tour-used flag");
        if (frontEnd != null)
            frontEnd.ClearTourUsedFlag();
    }
}
