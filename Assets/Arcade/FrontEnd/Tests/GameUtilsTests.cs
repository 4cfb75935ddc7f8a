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
    

        sealed class EventCounter : IAnalyticsSink
        {
            public int unknownShapes;
            public void StartSession(string key) { }
            public void SetSessionReportsOnCloseEnabled(bool enabled) { }
            public void SetSessionReportsOnPauseEnabled(bool enabled) { }
            public void InitializeAdSpaces(bool enableTestAds) { }
            public void LogEvent(string eventName, bool timed) { }
            public void EndTimedEvent(string eventName, Dictionary<string, string> parameters) { }
            public void LogEventWithParameters(string eventName, Dictionary<string, string> parameters, bool timed)
            {
                if (eventName == "ScreenShapeUnknown" && parameters.Count == 5)
                    ++unknownShapes;
            }
        }

        [CorvaTest]
        public static void TheScreenClassComesFromTheGenerationElseFromTheRatio()
        {
            object[,] cases =
            {
                // model, width, height, class
                { "iPhone7,2", 1024, 768, 2 },
                { "iPad2,1", 1136, 640, 1 },
                { "iPad1,1", 960, 640, 1 },
                { "iPhone3,1", 1024, 768, 0 },
                { "iPhone5,3", 1136, 640, 2 },
                { "iPhone5,3", 2048, 1536, 1 },
                { "", 960, 640, 0 },
                { "", 640, 960, 0 },
                { "", 640, 1136, 2 },
                { "", 768, 1024, 1 },
                { "", 1024, 600, 1 },
            };
            string system = Native.DeviceSystemName(), version = Native.DeviceSystemVersion();
            string name = Native.DeviceName(), model = Native.DeviceHardwareModel();
            int width = Screen.width, height = Screen.height;
            IAnalyticsSink sink = EventTracker.Sink;
            EventCounter counter = new EventCounter();
            EventTracker.Sink = counter;
            try
            {
                for (int i = 0; i < cases.GetLength(0); ++i)
                {
                    Native.SetDeviceNames(system, version, name, (string)cases[i, 0]);
                    Native.SetScreenSize((int)cases[i, 1], (int)cases[i, 2]);
                    counter.unknownShapes = 0;
                    string what = "'" + cases[i, 0] + "' at " + cases[i, 1] + " x " + cases[i, 2];
                    Assert.Equal((int)cases[i, 3], GameUtils.GetScreenAspectClass(), what);
                    bool unknown = (int)cases[i, 1] == 1024 && (int)cases[i, 2] == 600;
                    Assert.Equal(unknown ? 1 : 0, counter.unknownShapes, what + ": an unknown shape is reported once");
                }
            }
            finally
            {
                EventTracker.Sink = sink;
                Native.SetDeviceNames(system, version, name, model);
                Native.SetScreenSize(width, height);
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
