// The game-key list as the ticket rates and the sessions index it; the device tests over configured
// models (the engine's device table gives the generation) on and off the phone player; the one-shot
// sound at the main camera.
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
    }
}
