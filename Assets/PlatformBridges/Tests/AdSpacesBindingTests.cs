// The ad-space binding over the natives of the test host (the local service, which has no ads):
// a fetch comes back as the manager's failure event with the space; every one of the six messages
// raises its own event, an empty payload as the empty text; off the phone nothing is reached.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace PlatformBridgeTests
{
    public static class AdSpacesBindingTests
    {
        static readonly string[] s_Messages =
        {
            "spaceDidReceiveAd", "spaceDidFailToReceiveAd", "spaceDidDismiss", "spaceWillLeaveApplication",
            "spaceDidFailToRender", "videoDidFinish",
        };

        // Subscribes a recorder to each of the six events, in the order of s_Messages.
        sealed class Recorder : IDisposable
        {
            public readonly List<string> heard = new List<string>();
            readonly Action<string>[] m_Handlers = new Action<string>[6];

            public Recorder()
            {
                for (int i = 0; i < 6; i++)
                {
                    string name = s_Messages[i];
                    m_Handlers[i] = space => heard.Add(name + "(" + space + ")");
                }
                AdSpacesManager.spaceDidReceiveAdEvent += m_Handlers[0];
                AdSpacesManager.spaceDidFailToReceiveAdEvent += m_Handlers[1];
                AdSpacesManager.spaceDidDismissEvent += m_Handlers[2];
                AdSpacesManager.spaceWillLeaveApplicationEvent += m_Handlers[3];
                AdSpacesManager.spaceDidFailToRenderEvent += m_Handlers[4];
                AdSpacesManager.videoDidFinishEvent += m_Handlers[5];
            }

            public void Dispose()
            {
                AdSpacesManager.spaceDidReceiveAdEvent -= m_Handlers[0];
                AdSpacesManager.spaceDidFailToReceiveAdEvent -= m_Handlers[1];
                AdSpacesManager.spaceDidDismissEvent -= m_Handlers[2];
                AdSpacesManager.spaceWillLeaveApplicationEvent -= m_Handlers[3];
                AdSpacesManager.spaceDidFailToRenderEvent -= m_Handlers[4];
                AdSpacesManager.videoDidFinishEvent -= m_Handlers[5];
            }
        }

        [CorvaTest]
        public static IEnumerator AFetchComesBackAsTheFailureEventWithTheSpace()
        {
            using (Recorder recorder = new Recorder())
            {
                GameObject manager = GameObject.Find("AdSpacesManager");
                Assert.True(manager != null, "the manager's object exists once the class is used");
                Assert.True(manager.GetComponent<AdSpacesManager>() != null, "with the manager on it");

                AdSpacesBinding.Initialize(false);
                AdSpacesBinding.SetUserCookies(new Dictionary<string, string> { { "age", "30" } });
                AdSpacesBinding.SetKeywords("[\"arcade\"]");
                AdSpacesBinding.FetchAdForSpace("main menu", 2);
                AdSpacesBinding.FetchAndDisplayAdForSpace("pause", 0);
                AdSpacesBinding.DisplayAdForSpace("main menu", 2);
                AdSpacesBinding.RemoveAdFromSpace("main menu");
                Assert.False(AdSpacesBinding.IsAdAvailableForSpace("main menu", 2), "no ads here");
                Assert.Equal("", string.Join(",", recorder.heard.ToArray()), "reports come on a later frame");
                yield return 1;
                Assert.Equal("spaceDidFailToReceiveAd(main menu),spaceDidFailToReceiveAd(pause)",
                    string.Join(",", recorder.heard.ToArray()));
            }
        }

        [CorvaTest]
        public static void EachMessageRaisesItsOwnEventAndAnEmptyPayloadIsTheEmptyText()
        {
            GameObject manager = GameObject.Find("AdSpacesManager");
            using (Recorder recorder = new Recorder())
            {
                foreach (string message in s_Messages)
                    manager.SendMessage(message, "");
                manager.SendMessage("videoDidFinish", "intro");
                Assert.Equal("spaceDidReceiveAd(),spaceDidFailToReceiveAd(),spaceDidDismiss(),spaceWillLeaveApplication()," +
                             "spaceDidFailToRender(),videoDidFinish(),videoDidFinish(intro)",
                    string.Join(",", recorder.heard.ToArray()));
            }
            // Nobody listens: each report is dropped.
            foreach (string message in s_Messages)
                manager.SendMessage(message, "dropped");
        }

        [CorvaTest]
        public static void OffThePhoneNothingIsReachedAndNoAdIsAvailable()
        {
            using (Recorder recorder = new Recorder())
            {
                try
                {
                    NativeBinding.SetPlatformForTests(7);
                    AdSpacesBinding.Initialize(true);
                    AdSpacesBinding.SetUserCookies(null);
                    AdSpacesBinding.ClearUserCookies();
                    AdSpacesBinding.SetKeywords(null);
                    AdSpacesBinding.ClearKeywords();
                    AdSpacesBinding.FetchAdForSpace("main menu", 1);
                    AdSpacesBinding.FetchAndDisplayAdForSpace("main menu", 1);
                    Assert.False(AdSpacesBinding.IsAdAvailableForSpace("main menu", 1));
                }
                finally
                {
                    NativeBinding.ClearPlatformForTests();
                }
                Assert.Equal(0, recorder.heard.Count);
            }
        }
    }
}
