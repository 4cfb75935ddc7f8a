// The jukebox and the menu's music action inside the engine, over the media natives of the test host
// and a music folder this test writes: a touch ray opens the picker only at the jukebox's tour stop
// with the camera still (always in a room without a tour), the picker's outcome arrives on the next frame on the system player, and
// only the menu's action makes the player repeat the whole pick.
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Text;
using CorvaEngine;
using CorvaTests;
using ArcadeTests;
using Object = CorvaEngine.Object;

namespace FrontEndTests
{
    public static class JukeboxTests
    {
        const string SwitchToSystem = "_mediaPlayerUseApplicationMusicPlayer false";
        const string Picker = "_mediaPlayerShowMediaPicker";

        // A 16-bit mono WAVE file of silence, a tenth of a second unless told; the library reads its
        // tags from the name.
        public static void WriteSong(string folder, string name, int frames = 2205)
        {
            using (BinaryWriter file = new BinaryWriter(File.Create(Path.Combine(folder, name))))
            {
                file.Write(Encoding.ASCII.GetBytes("RIFF"));
                file.Write(4 + 8 + 16 + 8 + frames * 2);
                file.Write(Encoding.ASCII.GetBytes("WAVE"));
                file.Write(Encoding.ASCII.GetBytes("fmt "));
                file.Write(16);
                file.Write((short)1);
                file.Write((short)1);
                file.Write(22050);
                file.Write(22050 * 2);
                file.Write((short)2);
                file.Write((short)16);
                file.Write(Encoding.ASCII.GetBytes("data"));
                file.Write(frames * 2);
                file.Write(new byte[frames * 2]);
            }
        }

        static void WriteLibrary()
        {
            string folder = Environment.GetEnvironmentVariable("CORVA_MUSIC_DIR");
            Assert.True(!string.IsNullOrEmpty(folder), "the test's music folder is set");
            if (Directory.Exists(folder))
                Directory.Delete(folder, true);
            Directory.CreateDirectory(folder);
            WriteSong(folder, "first.wav");
            WriteSong(folder, "second.wav");
        }

        static string Take(List<string> natives, AnalyticsRecorder analytics)
        {
            List<string> all = new List<string>(analytics.lines);
            all.AddRange(natives);
            natives.Clear();
            analytics.lines.Clear();
            return string.Join(", ", all.ToArray());
        }

        static string Value(int id)
        {
            return "LogEvent " + (AnalyticsEventId)id + " untimed";
        }

        // Past the last picked song the player either starts the pick again (repeat all) or stops.
        static bool PlaysOnPastTheEnd(int songs)
        {
            for (int i = 0; i < songs; ++i)
                MediaPlayerBinding.SkipToNextItem();
            return MediaPlayerBinding.IsiPodMusicPlaying();
        }

        [CorvaTest]
        public static IEnumerator TheJukeboxOpensThePickerAtItsStopAndTheMenuActionRepeatsThePick()
        {
            WriteLibrary();
            MediaPlayerManager.EnsureInstance();
            List<string> heard = new List<string>();
            Action<int> picked = count => heard.Add("picked " + count);
            MediaPlayerManager.itemsPickedEvent += picked;
            List<string> natives = new List<string>();
            AnalyticsRecorder analytics = AnalyticsRecorder.Install();
            NativeBinding.journal = natives.Add;
            GameObject jukebox = new GameObject("Jukebox");
            GameObject menuButton = new GameObject("MusicButton");
            try
            {
                MediaPlayerBinding.UseApplicationMusicPlayer(true);
                natives.Clear();
                jukebox.AddComponent<BoxCollider>();
                MusicPickerProp prop = jukebox.AddComponent<MusicPickerProp>();
                Ray atIt = new Ray(new Vector3(0f, 0f, -15f), Vector3.forward);

                ArcadeSceneController scene = new GameObject("SceneController").AddComponent<ArcadeSceneController>();
                scene.currentStop = ArcadeSceneNames.FirstStopIndex;
                prop.HandleTouchRay(atIt);
                Assert.Equal("", Take(natives, analytics), "another stop");
                scene.currentStop = Array.IndexOf(ArcadeSceneNames.StopIds, "Jukebox");
                Assert.True(scene.IsJukeboxEntryCurrent(), "the jukebox's stop");
                scene.flyInBusy = true;
                Assert.True(scene.IsCameraAnimating(), "flying in");
                prop.HandleTouchRay(atIt);
                Assert.Equal("", Take(natives, analytics), "the camera still moves");
                scene.flyInBusy = false;
                prop.HandleTouchRay(new Ray(new Vector3(0f, 5f, -15f), Vector3.forward));
                Assert.Equal("", Take(natives, analytics), "past the jukebox");
                prop.HandleTouchRay(atIt);
                Assert.Equal(Value(MusicPickerProp.PickerOpenedEvent) + ", " + SwitchToSystem + ", " + Picker,
                             Take(natives, analytics), "at the stop, the camera still: the event, then the picker on the system player");
                Object.DestroyImmediate(scene.gameObject);
                prop.AlternateAction();
                Assert.Equal("", Take(natives, analytics), "the second action does nothing");
                // The room seen from above has no tour: its jukebox is always at hand.
                Assert.True(ArcadeSceneController.Instance == null, "no scene controller");
                prop.HandleTouchRay(new Ray(new Vector3(0f, 5f, -15f), Vector3.forward));
                Assert.Equal("", Take(natives, analytics), "past the jukebox without a scene controller");
                // The room's camera looks down from 100 units above: the ray reaches the jukebox all the same.
                prop.HandleTouchRay(new Ray(new Vector3(0f, 0f, -100f), Vector3.forward));
                Assert.Equal(Value(MusicPickerProp.PickerOpenedEvent) + ", " + SwitchToSystem + ", " + Picker,
                             Take(natives, analytics), "without a scene controller");

                Assert.Equal(0, heard.Count, "the outcome comes on a later frame");
                yield return 1;
                Assert.Equal("picked 2;picked 2", string.Join(";", heard.ToArray()), "the whole library, once a picker opened");
                Assert.True(MediaPlayerBinding.IsiPodMusicPlaying(), "on the system player");
                Assert.False(PlaysOnPastTheEnd(2), "the jukebox leaves the player's repeat as it is: none");

                heard.Clear();
                MediaPlayerBinding.UseApplicationMusicPlayer(true);
                natives.Clear();
                FrontEndActions actions = menuButton.AddComponent<FrontEndActions>();
                actions.gameObject.SendMessage("MenuPickMusic");
                Assert.Equal(Value(7) + ", " + SwitchToSystem + ", " + Picker + ", _mediaPlayerSetRepeatAndShuffle 3 0",
                             Take(natives, analytics), "the menu's event, then the picker with repeat all");
                yield return 1;
                Assert.Equal("picked 2", string.Join(";", heard.ToArray()));
                Assert.True(PlaysOnPastTheEnd(2), "repeat all: the pick starts again");
                MediaPlayerBinding.Stop();

                // The jukebox's own activation opens the picker as well.
                prop.Activate();
                Assert.Equal(Value(MusicPickerProp.PickerOpenedEvent) + ", " + SwitchToSystem + ", " + Picker,
                             Take(natives, analytics));
                yield return 1;
                MediaPlayerBinding.Stop();
            }
            finally
            {
                NativeBinding.journal = null;
                EventTracker.Sink = null;
                MediaPlayerManager.itemsPickedEvent -= picked;
                ArcadeSceneController.Instance = null;
                Object.Destroy(jukebox);
                Object.Destroy(menuButton);
            }
        }
    }
}
