// The game-key list as the ticket rates and the sessions index it; the device tests over configured
// models (the engine's device table gives the generation) on and off the phone player; the one-shot
// sound at the main camera; the screen class by generation and by ratio; the line and segment
// geometry the table game uses.
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace FrontEndTests
{
    public static class GameUtilsTests
    {
        [CorvaTest]
        public static void TheGameKeysAreTheSessionsThenThePropGamesThenTheRoom()
        {
            string[] keys = GameUtils.gameKeys;
            Assert.Equal(17, keys.Length);
            string[] sessions = { "Kovix", "Dunvelo", "Skyrax", "Morbrel", "MorbrelVariant", "Plenzo", "Trovel",
                                  "Ostrak", "Saldrin", "Velgard", "Brixom", "Quendal" };
            for (int i = 0; i < sessions.Length; ++i)
                Assert.Equal(sessions[i], keys[i], "position " + (i + 1));
            Assert.Equal("Ostrak", keys[8 - 1], "position 8 (the 0.04 rate)");
            HashSet<string> distinct = new HashSet<string>(keys);
            Assert.Equal(keys.Length, distinct.Count, "no key twice");
            foreach (string key in keys)
                Assert.True(!string.IsNullOrEmpty(key), "no empty key");
        }

        struct DeviceCase
        {
            public string model;
            public int generation;
            public bool selectedOnPhone;
            public bool early;
        }

        static DeviceCase Case(string model, int generation, bool selectedOnPhone, bool early)
        {
            return new DeviceCase { model = model, generation = generation, selectedOnPhone = selectedOnPhone, early = early };
        }

        [CorvaTest]
        public static void TheDeviceTestsFollowTheGenerationOnThePhoneAndSelectEveryDeviceElsewhere()
        {
            DeviceCase[] cases =
            {
                Case("", 0, true, false),
                Case("Toaster1,1", 0, true, false),
                Case("iPhone2,1", 3, false, true),
                Case("iPod1,1", 4, false, true),
                Case("iPod3,1", 6, false, true),
                Case("iPad1,1", 7, false, false),
                Case("iPhone3,1", 8, false, false),
                Case("iPod4,1", 9, false, false),
                Case("iPad2,1", 10, true, false),
                Case("iPhone5,3", 17, true, false),
                Case("iPhone7,2", 21, true, false),
                Case("iPhone9,9", 10001, true, false),
            };
            string system = Native.DeviceSystemName(), version = Native.DeviceSystemVersion();
            string name = Native.DeviceName(), model = Native.DeviceHardwareModel();
            try
            {
                foreach (DeviceCase c in cases)
                {
                    Native.SetDeviceNames(system, version, name, c.model);
                    Assert.Equal(c.generation, iPhone.generation, "the engine's generation of " + c.model);
                    Assert.Equal(c.selectedOnPhone, GameUtils.IsSelectedDeviceOnIos(), "selected on the phone: " + c.model);
                    Assert.Equal(c.early, GameUtils.IsEarlyDeviceGeneration(), "early: " + c.model);
                    NativeBinding.SetPlatformForTests(7);
                    try
                    {
                        Assert.True(GameUtils.IsSelectedDeviceOnIos(), "selected off the phone: " + c.model);
                        Assert.Equal(c.early, GameUtils.IsEarlyDeviceGeneration(), "early off the phone: " + c.model);
                    }
                    finally
                    {
                        NativeBinding.ClearPlatformForTests();
                    }
                }
            }
            finally
            {
                Native.SetDeviceNames(system, version, name, model);
            }
        }

        // Events logged, by name, each with its parameters.
        class EventLog : IAnalyticsSink
        {
            public readonly List<string> events = new List<string>();
            public readonly List<Dictionary<string, string>> parameters = new List<Dictionary<string, string>>();
            public void StartSession(string key) { }
            public void SetSessionReportsOnCloseEnabled(bool enabled) { }
            public void SetSessionReportsOnPauseEnabled(bool enabled) { }
            public void InitializeAdSpaces(bool enableTestAds) { }
            public void LogEvent(string eventName, bool timed) { events.Add(eventName); parameters.Add(null); }
            public void LogEventWithParameters(string eventName, Dictionary<string, string> p, bool timed) { events.Add(eventName); parameters.Add(p); }
            public void EndTimedEvent(string eventName, Dictionary<string, string> p) { }
        }

        struct ScreenCase
        {
            public string model;
            public int width, height;
            public int screenClass, displayScale;
            public bool selected, reported;
        }

        static ScreenCase Screen(string model, int width, int height, int screenClass, bool selected, int displayScale, bool reported)
        {
            return new ScreenCase { model = model, width = width, height = height, screenClass = screenClass,
                                    selected = selected, displayScale = displayScale, reported = reported };
        }

        [CorvaTest]
        public static void TheScreenClassComesFromTheGenerationOrElseTheRatioAndAnUnknownShapeIsReported()
        {
            ScreenCase[] cases =
            {
                Screen("iPhone7,2", 750, 1334, 2, true, 2, false),
                Screen("iPhone7,1", 1242, 2208, 2, true, 3, false),
                Screen("iPad1,1", 1024, 768, 1, false, 1, false),
                Screen("iPad2,1", 1024, 768, 1, false, 1, false),
                Screen("iPad3,1", 2048, 1536, 1, true, 2, false),
                Screen("iPad2,5", 1024, 768, 1, false, 1, false),
                Screen("iPhone3,1", 640, 960, 0, true, 2, false),
                Screen("iPod1,1", 320, 480, 0, false, 1, false),
                Screen("iPhone5,1", 640, 1136, 2, true, 2, false),
                // Generations 17 to 20 go by the screen's ratio.
                Screen("iPhone5,3", 1136, 640, 2, true, 2, false),
                Screen("iPad4,1", 2048, 1536, 1, true, 2, false),
                Screen("iPad4,4", 1536, 2048, 1, true, 2, false),
                Screen("iPad4,5", 960, 640, 0, true, 2, false),
                Screen("iPhone6,1", 1024, 600, 1, true, 2, true),
                Screen("", 1136, 640, 2, true, 2, false),
                Screen("iPhone9,9", 1024, 600, 2, true, 2, false),
                Screen("iPad9,9", 1024, 600, 1, true, 2, false),
            };
            string system = Native.DeviceSystemName(), version = Native.DeviceSystemVersion();
            string name = Native.DeviceName(), model = Native.DeviceHardwareModel();
            int oldWidth = CorvaEngine.Screen.width, oldHeight = CorvaEngine.Screen.height;
            EventLog log = new EventLog();
            EventTracker.Sink = log;
            try
            {
                foreach (ScreenCase c in cases)
                {
                    Native.SetDeviceNames(system, version, name, c.model);
                    Native.SetScreenSize(c.width, c.height);
                    log.events.Clear();
                    log.parameters.Clear();
                    string what = c.model + " at " + c.width + " x " + c.height;
                    Assert.Equal(c.screenClass, GameUtils.GetScreenAspectClass(), "class of " + what);
                    Assert.Equal(c.selected, GameUtils.IsSelectedDeviceOrEditor(), "selected: " + what);
                    Assert.Equal(c.displayScale, GameUtils.GetDisplayScale(), "display scale: " + what);
                    Assert.Equal(c.reported ? 1 : 0, log.events.Count, "reported: " + what);
                    if (c.reported)
                    {
                        Assert.Equal("ScreenShapeUnknown", log.events[0], "event 82");
                        Dictionary<string, string> p = log.parameters[0];
                        Assert.Equal(5, p.Count, "five parameters");
                        Assert.Equal("1024", p["width"], "the width as text");
                        Assert.Equal("600", p["height"], "the height as text");
                    }
                }
            }
            finally
            {
                EventTracker.Sink = null;
                Native.SetDeviceNames(system, version, name, model);
                Native.SetScreenSize(oldWidth, oldHeight);
            }
            Assert.True(GameUtils.IsLandscapeOrientation(3) && GameUtils.IsLandscapeOrientation(4), "3 and 4 are landscape");
            Assert.True(GameUtils.IsPortraitOrientation(1) && GameUtils.IsPortraitOrientation(2), "1 and 2 are portrait");
            foreach (int o in new[] { 0, 5, 6, -1 })
                Assert.False(GameUtils.IsLandscapeOrientation(o) || GameUtils.IsPortraitOrientation(o), o + " is neither");
            Vector2 p2 = new Vector2(12.5f, -3f);
            Assert.Equal(p2, GameUtils.ScreenToGuiPosition(p2), "touch positions are GUI positions");
        }

        static int OneShotCount()
        {
            int count = 0;
            foreach (Object found in Object.FindObjectsOfType(typeof(AudioSource)))
            {
                if (((AudioSource)found).gameObject.name == "One shot audio")
                    count++;
            }
            return count;
        }

        static AudioSource LastOneShot()
        {
            AudioSource last = null;
            foreach (Object found in Object.FindObjectsOfType(typeof(AudioSource)))
            {
                AudioSource source = (AudioSource)found;
                if (source.gameObject.name == "One shot audio")
                    last = source;
            }
            return last;
        }

        [CorvaTest]
        public static void TheSoundPlaysOnceAtTheMainCameraAndNotWithoutOneOrWithoutAClip()
        {
            AudioClip clip = AudioClip.Create("blip", 4410, 1, 44100, false, false);
            int before = OneShotCount();
            GameUtils.PlaySoundAtCamera(clip);
            Assert.Equal(before, OneShotCount(), "no main camera: nothing plays");

            GameObject cameraObject = new GameObject("eye");
            cameraObject.AddComponent("Camera");
            cameraObject.transform.position = new Vector3(3, -2, 7);
            try
            {
                GameUtils.PlaySoundAtCamera(clip);
                Assert.Equal(before, OneShotCount(), "a camera that is not the main one");
                cameraObject.tag = "MainCamera";
                GameUtils.PlaySoundAtCamera(null);
                Assert.Equal(before, OneShotCount(), "no clip: nothing plays");
                GameUtils.PlaySoundAtCamera(clip);
                Assert.Equal(before + 1, OneShotCount(), "one one-shot");
                AudioSource shot = LastOneShot();
                Assert.True(shot.clip == clip, "the clip");
                Assert.True(shot.isPlaying, "playing");
                Vector3 at = shot.transform.position;
                Assert.Equal("3 -2 7", at.x + " " + at.y + " " + at.z, "at the camera");
            }
            finally
            {
                Object.DestroyImmediate(cameraObject);
            }
        }
    

        [CorvaTest]
        public static void LinesMeetWhereTheirEquationsDoAndParallelOnesGiveQuietNaNs()
        {
            Vector2 met = GameUtils.IntersectLines(new Vector2(0f, 0f), new Vector2(2f, 2f), new Vector2(0f, 2f), new Vector2(2f, 0f));
            Assert.Equal(1f, met.x, "x");
            Assert.Equal(1f, met.y, "y");
            // y = 0.64 met by the line through (0.2, 0.6) and (0.3, 0.8): x = 0.2 + 0.04 / 2.
            Vector2 wall = GameUtils.IntersectLines(new Vector2(0.2f, 0.6f), new Vector2(0.3f, 0.8f), new Vector2(-1.6f, 0.64f), new Vector2(1.6f, 0.64f));
            Assert.Near(0.22, wall.x, 1e-6, "on the wall line");
            Assert.Near(0.64, wall.y, 1e-6, "at its height");
            Vector2 parallel = GameUtils.IntersectLines(new Vector2(0f, 0f), new Vector2(1f, 1f), new Vector2(0f, 1f), new Vector2(2f, 3f));
            foreach (float value in new[] { parallel.x, parallel.y })
                Assert.Equal(0xFFC00000u, System.BitConverter.ToUInt32(System.BitConverter.GetBytes(value), 0), "the quiet NaN's bits");
        }

        [CorvaTest]
        public static void TheDistanceToASegmentIsToItsNearerEndOutsideIt()
        {
            Vector3 q = new Vector3(0f, 0f, 0f), r = new Vector3(2f, 0f, 0f);
            float[,] cases =
            {
                // p, distance
                { 3f, 1f, 0f, 1.41421356f },
                { -1f, 0f, 1f, 1.41421356f },
                { 1f, 0.5f, 0f, 0.5f },
                { 0f, 0f, 0f, 0f },
                { 2f, 0f, 0f, 0f },
                { 1.5f, -2f, 0f, 2f },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                Vector3 p = new Vector3(cases[i, 0], cases[i, 1], cases[i, 2]);
                Assert.Near(cases[i, 3], GameUtils.DistanceToSegment(p, q, r), 1e-6, "p = (" + p.x + ", " + p.y + ", " + p.z + ")");
            }
            Assert.Near(System.Math.Sqrt(2.0), GameUtils.DistanceToSegment(new Vector3(1f, 1f, 0f), q, q), 1e-6, "a segment of no length: the distance to its point");
        }
    }
}
