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
    }

    void OnDisable()
    {
        OrientationManager.OrientationChanged -= OnOrientationChanged;
    }

    void OnOrientationChanged(int orientation)
    {
        if (state == StateEnum.Welcome || state == StateEnum.MainMenu)
            BuildPanel();
    }

    void OnApplicationPause(bool paused)
    {
        if (Instance != this)
            return;
        if (paused)
        {
            musicWasPlaying = LibraryMusicPlays();
            StopAmbientLoop();
            return;
        }
        InitialiseScene(true);
        IArcadeFrontEnd frontEnd = ArcadeFrontEnd.For("clearing the tour-used flag");
        if (frontEnd != null)
            frontEnd.ClearTourUsedFlag();
    }
}
