// The room's pause and resume over the media natives of the test host and a music folder this test
// writes: a song of the library playing when the application pauses is paused with it and plays
// again on the resume; without one, the resume starts nothing.
using System;
using System.Collections;
using System.IO;
using CorvaEngine;
using CorvaTests;
using Object = CorvaEngine.Object;

namespace FrontEndTests
{
    public static class PauseResumeTests
    {
        static bool LibraryPlays()
        {
            return MediaPlayerBinding.IsiPodMusicPlaying() || MediaPlayerBinding.IsPlaying();
        }

        [CorvaTest]
        public static IEnumerator APauseStopsTheLibrarysSongAndTheResumePlaysItAgain()
        {
            string folder = Environment.GetEnvironmentVariable("CORVA_MUSIC_DIR");
            Assert.True(!string.IsNullOrEmpty(folder), "the test's music folder is set");
            if (Directory.Exists(folder))
                Directory.Delete(folder, true);
            Directory.CreateDirectory(folder);
            // Twenty seconds: the song does not end by itself while the test runs.
            JukeboxTests.WriteSong(folder, "long.wav", 22050 * 20);
            MediaPlayerManager.EnsureInstance();
            ArcadeSceneController.Instance = null;
            GameObject host = new GameObject("SceneController");
            ArcadeSceneController scene = host.AddComponent<ArcadeSceneController>();
            try
            {
                Assert.True(ArcadeSceneController.Instance == scene, "the live controller");
                MediaPlayerBinding.UseApplicationMusicPlayer(false);
                MediaPlayerBinding.ShowMediaPicker();
                yield return 1;
                Assert.True(LibraryPlays(), "the picked song plays");

                host.SendMessage("OnApplicationPause", true);
                Assert.True(scene.musicWasPlaying, "the pause keeps that the song played");
                Assert.False(LibraryPlays(), "and pauses it");
                yield return 2;
                Assert.False(LibraryPlays(), "paused it stays");
                host.SendMessage("OnApplicationPause", false);
                Assert.True(LibraryPlays(), "the resume plays it again");

                MediaPlayerBinding.Stop();
                Assert.False(LibraryPlays(), "stopped");
                host.SendMessage("OnApplicationPause", true);
                Assert.False(scene.musicWasPlaying, "nothing played at this pause");
                host.SendMessage("OnApplicationPause", false);
                Assert.False(LibraryPlays(), "and the resume starts nothing");
            }
            finally
            {
                MediaPlayerBinding.Stop();
                ArcadeSceneController.Instance = null;
                Object.DestroyImmediate(host);
            }
        }
    }
}
