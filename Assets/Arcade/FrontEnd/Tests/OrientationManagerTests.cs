// The orientation manager through the engine's frames, with the screen's orientation set as the shell
// sets it on turning the view and the bindings seeing the phone player: refused turns are retried
// every frame, Locked ignores a turn, announcements reach each subscriber once, one manager lives at
// a time, and the rotation modes set the four permissions.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace FrontEndTests
{
    public static class OrientationManagerTests
    {
        static readonly List<int> s_Heard = new List<int>();

        static void Listen(int orientation)
        {
            s_Heard.Add(orientation);
        }

        static string Heard()
        {
            string[] texts = new string[s_Heard.Count];
            for (int i = 0; i < texts.Length; ++i)
                texts[i] = s_Heard[i].ToString(System.Globalization.CultureInfo.InvariantCulture);
            return string.Join(",", texts);
        }

        static string Flags()
        {
            return (Screen.autorotateToPortrait ? "P" : "-") + (Screen.autorotateToPortraitUpsideDown ? "U" : "-") +
                   (Screen.autorotateToLandscapeLeft ? "L" : "-") + (Screen.autorotateToLandscapeRight ? "R" : "-");
        }

        // A fresh manager on the phone, woken in portrait and past its first frame, with the listener
        // subscribed after its start.
        static OrientationManager Fresh()
        {
            if (OrientationManager.instance != null)
                Object.DestroyImmediate(OrientationManager.instance.gameObject);
            NativeBinding.SetPlatformForTests(NativeBinding.PhonePlayer);
            Native.SetScreenOrientation(1);
            return OrientationManager.Instance;
        }

        static void Done()
        {
            OrientationManager.OrientationChanged -= Listen;
            s_Heard.Clear();
            if (OrientationManager.instance != null)
                Object.DestroyImmediate(OrientationManager.instance.gameObject);
            NativeBinding.ClearPlatformForTests();
            Native.SetScreenOrientation(1);
        }

        [CorvaTest]
        public static void BeforeWakingThePortraitSidesAreZero()
        {
            if (OrientationManager.instance != null)
                Object.DestroyImmediate(OrientationManager.instance.gameObject);
            OrientationManager.currentOrientation = 0;
            Assert.Equal(0f, OrientationManager.GetPortraitScreenWidth(), "width");
            Assert.Equal(0f, OrientationManager.GetPortraitScreenHeight(), "height");
            Assert.Equal(0f, GameUtils.GetScreenWidth(), "through the game utilities");
            Assert.False(OrientationManager.IsLandscape(), "no orientation is no landscape");
        }

        [CorvaTest]
        public static IEnumerator ARefusedTurnIsRetriedEveryFrameUntilItsPermissionComesOn()
        {
            OrientationManager manager = Fresh();
            Assert.Equal(1, manager.Orientation, "the instance's copy from waking, before the start");
            yield return 1;
            Assert.Equal(1, OrientationManager.currentOrientation, "woken in portrait");
            OrientationManager.OrientationChanged += Listen;
            manager.ApplyPlatformRotation(OrientationManager.RotationMode.PortraitOnly);
            Assert.Equal("PU--", Flags(), "portrait only");
            Native.SetScreenOrientation(3);
            yield return 3;
            Assert.Equal(1, OrientationManager.currentOrientation, "a refused orientation is not adopted");
            Assert.Equal("", Heard(), "nor announced");
            Screen.autorotateToLandscapeLeft = true;
            yield return 1;
            Assert.Equal(3, OrientationManager.currentOrientation, "adopted the frame its permission came on");
            Assert.Equal(3, manager.Orientation, "the instance's copy follows");
            Assert.True(OrientationManager.IsLandscape(), "landscape");
            yield return 2;
            Assert.Equal("3", Heard(), "announced once");
            Done();
        }

        [CorvaTest]
        public static IEnumerator LockedIgnoresATurnAndAnyAdoptsItThroughTheScheduledRecheck()
        {
            OrientationManager manager = Fresh();
            yield return 1;
            OrientationManager.OrientationChanged += Listen;
            manager.ApplyPlatformRotation(OrientationManager.RotationMode.Locked);
            Assert.Equal("----", Flags(), "locked");
            Native.SetScreenOrientation(4);
            yield return 3;
            Assert.Equal("", Heard(), "no announcement while locked");
            manager.ApplyPlatformRotation(OrientationManager.RotationMode.Any);
            Assert.Equal("PULR", Flags(), "any");
            yield return 1;
            Assert.Equal("4", Heard(), "the turn is adopted once permitted");
            Done();
        }

        [CorvaTest]
        public static IEnumerator TheModesSetThePermissionsAndOffThePhoneEverythingIsOff()
        {
            OrientationManager manager = Fresh();
            yield return 1;
            string[] wanted = { "PULR", "----", "--LR", "PU--" };
            for (int mode = 0; mode < 4; ++mode)
            {
                manager.ApplyPlatformRotation((OrientationManager.RotationMode)mode);
                Assert.Equal(wanted[mode], Flags(), "mode " + mode);
            }
            manager.ApplyPlatformRotation(OrientationManager.RotationMode.LandscapeOnly);
            foreach (int other in new[] { 4, 7, -1 })
            {
                manager.ApplyPlatformRotation((OrientationManager.RotationMode)other);
                Assert.Equal("--LR", Flags(), "mode " + other + " changes nothing");
            }
            NativeBinding.SetPlatformForTests(1);
            manager.ApplyPlatformRotation(OrientationManager.RotationMode.Any);
            Assert.Equal("----", Flags(), "off the phone every permission is off");
            Native.SetScreenOrientation(3);
            yield return 2;
            Assert.Equal(1, OrientationManager.currentOrientation, "and the first orientation stays");
            Done();
        }

        [CorvaTest]
        public static IEnumerator AnAnnouncementReachesEachSubscriberOnceAndASecondManagerGoes()
        {
            OrientationManager manager = Fresh();
            Assert.True(manager == OrientationManager.Instance, "asked twice, the same manager");
            yield return 1;
            int others = 0;
            OrientationChangedHandler other = delegate (int o) { ++others; };
            OrientationManager.OrientationChanged += Listen;
            OrientationManager.OrientationChanged += other;
            manager.NotifyCurrentOrientation();
            Assert.Equal("1", Heard(), "the unchanged orientation, once");
            Assert.Equal(1, others, "and once to the other subscriber");
            OrientationManager.OrientationChanged -= other;
            GameObject second = new GameObject("Second");
            second.AddComponent<OrientationManager>();
            yield return 1;
            Assert.True(second == null, "a second manager destroys its object on waking");
            Assert.True(OrientationManager.instance == manager, "the first stays");
            Done();
        }
    }
}
