// The room's pause and resume over the media natives of the test host and a music folder this test
// writes: a song of the library playing when the application pauses is paused with it and plays
// again on the resume; without one, the resume starts nothing. The media picker's outcome: a pick
// stops the room's ambient loop, a picker left without one plays it again, in the room's scene only.
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using CorvaEngine;
using CorvaTests;
using Object = CorvaEngine.Object;

namespace FrontEndTests
{
    public static class PauseResumeTests
    {
        static void FreshLibrary(string song, int frames)
        {
            string folder = Environment.GetEnvironmentVariable("CORVA_MUSIC_DIR");
            Assert.True(!string.IsNullOrEmpty(folder), "the test's music folder is set");
            if (Directory.Exists(folder))
                Directory.Delete(folder, true);
            Directory.CreateDirectory(folder);
            JukeboxTests.WriteSong(folder, song, frames);
        }

        static bool LibraryPlays()
        {
            return MediaPlayerBinding.IsiPodMusicPlaying() || MediaPlayerBinding.IsPlaying();
        }

        [CorvaTest]
        public static IEnumerator APauseStopsTheLibrarysSongAndTheResumePlaysItAgain()
        {
            // Twenty seconds: the song does not end by itself while the test runs.
            FreshLibrary("long.wav", 22050 * 20);
            MediaPlayerManager.EnsureInstance();
            ArcadeSceneController.Instance = null;
            GameObject host = new GameObject("SceneController");
            ArcadeSceneController scene = host.AddComponent<ArcadeSceneController>();
            // The pause and the resume each have the orientation manager announce its orientation again.
            List<int> announced = new List<int>();
            OrientationChangedHandler listen = orientation => announced.Add(orientation);
            OrientationManager.OrientationChanged += listen;
            try
            {
                Assert.True(ArcadeSceneController.Instance == scene, "the live controller");
                MediaPlayerBinding.UseApplicationMusicPlayer(false);
                MediaPlayerBinding.ShowMediaPicker();
                yield return 1;
                Assert.True(LibraryPlays(), "the picked song plays");

                announced.Clear();
                host.SendMessage("OnApplicationPause", true);
                Assert.Equal(OrientationManager.currentOrientation.ToString(), string.Join(" ", announced.ConvertAll(o => o.ToString()).ToArray()),
                             "the pause announces the orientation once");
                Assert.True(scene.musicWasPlaying, "the pause keeps that the song played");
                Assert.False(LibraryPlays(), "and pauses it");
                yield return 2;
                Assert.False(LibraryPlays(), "paused it stays");
                announced.Clear();
                host.SendMessage("OnApplicationPause", false);
                Assert.True(LibraryPlays(), "the resume plays it again");
                Assert.Equal(OrientationManager.currentOrientation.ToString(), string.Join(" ", announced.ConvertAll(o => o.ToString()).ToArray()),
                             "the resume announces the orientation once");

                MediaPlayerBinding.Stop();
                Assert.False(LibraryPlays(), "stopped");
                host.SendMessage("OnApplicationPause", true);
                Assert.False(scene.musicWasPlaying, "nothing played at this pause");
                host.SendMessage("OnApplicationPause", false);
                Assert.False(LibraryPlays(), "and the resume starts nothing");
            }
            finally
            {
                OrientationManager.OrientationChanged -= listen;
                MediaPlayerBinding.Stop();
                ArcadeSceneController.Instance = null;
                Object.DestroyImmediate(host);
            }
        }

        // The controller starts in the host's first level and is kept across the loads of a level
        // named otherwise and of one named as the room's scene; its ambient loop plays a tone. The
        // media player's manager hears the picker's outcome as the natives report it.
        [CorvaTest]
        public static IEnumerator APickStopsTheAmbientLoopAndALeftPickerPlaysItAgainInTheRoomOnly()
        {
            MediaPlayerBinding.Stop();
            MediaPlayerManager.EnsureInstance();
            GameObject picker = GameObject.Find(typeof(MediaPlayerManager).FullName);
            ArcadeSceneController.Instance = null;
            GameObject host = new GameObject("SceneController");
            ArcadeSceneController scene = host.AddComponent<ArcadeSceneController>();
            try
            {
                yield return 1;
                Assert.True(picker != null, "the media player's manager object");
                Assert.True(ArcadeSceneController.Instance == scene, "the live controller, past its start");
                GameObject holder = new GameObject(ArcadeSceneNames.AmbientSource);
                holder.transform.parent = host.transform;
                AudioSource loop = holder.AddComponent<AudioSource>();
                loop.loop = true;
                loop.clip = AudioClip.Create("Ambient", 22050, 1, 22050, false, false);
                scene.ambientSource = loop;
                int room = Native.WriteTestLevel(ArcadeSceneNames.ArcadeSceneName);
                int other = Native.WriteTestLevel("OtherRoom");
                Assert.True(room > 0 && other > 0, "two levels to load");

                Application.LoadLevel(other);
                yield return 2;
                Assert.Equal("OtherRoom", Application.loadedLevelName);
                loop.Play();
                picker.SendMessage("mediaPlayerDidPickMediaItems", "1");
                Assert.True(loop.isPlaying, "another scene's loop is left playing by a pick");
                loop.Stop();
                picker.SendMessage("mediaPlayerDidCancel", "");
                Assert.False(loop.isPlaying, "and left stopped by a picker left without one");

                Application.LoadLevel(room);
                yield return 2;
                Assert.True(ArcadeSceneController.Instance == scene, "kept across the loads");
                Assert.Equal(ArcadeSceneNames.ArcadeSceneName, Application.loadedLevelName);
                loop.Play();
                picker.SendMessage("mediaPlayerDidPickMediaItems", "1");
                Assert.False(loop.isPlaying, "a pick stops the room's loop");
                picker.SendMessage("mediaPlayerDidCancel", "");
                Assert.True(loop.isPlaying, "a picker left without a pick plays it again");
            }
            finally
            {
                ArcadeSceneController.Instance = null;
                Object.DestroyImmediate(host);
            }
        }
    }
}
