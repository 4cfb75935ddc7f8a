// Alerts with callbacks as sequences of alerts and taps: the tapped title compared exactly, the
// first of two same-titled buttons, an absent callback, the one slot emptied after every tap, a
// second alert taking the slot, a tap after a scene change finding no manager; the plain entry
// points reaching the natives on the phone and their defaults elsewhere.
using System;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace PlatformBridgeTests
{
    public static class DeviceUtilityTests
    {
        // Steps: "1 B x" a one-button alert with button B running x ("-" no callback);
        // "2 B x C y" a two-button alert; "tap T" the manager hears T ("tap" alone: a null title);
        // "scene" the manager's object is gone as after a scene change (the tap is then dropped).
        // The callbacks that ran, in order, are the expected result.
        static readonly string[,] s_Sequences =
        {
            { "1 OK a|tap OK", "a" },
            { "1 OK a|tap ok", "" },
            { "1 OK a|tap OK |tap OK", "" },
            { "1 OK a|tap", "" },
            { "1 OK a|tap OK|tap OK", "a" },
            { "1 OK -|tap OK", "" },
            { "2 No a Yes b|tap Yes", "b" },
            { "2 No a Yes b|tap No", "a" },
            { "2 Same a Same b|tap Same", "a" },
            { "2 No - Yes b|tap No|tap Yes", "" },
            { "2 No a Yes b|tap Maybe|tap Yes", "" },
            { "2 No a Yes b|1 OK c|tap No|tap OK", "" },
            { "2 No a Yes b|1 OK c|tap OK|tap No", "c" },
            { "2 No a Yes b|2 No c Yes d|tap Yes|tap Yes", "d" },
            { "1 OK a|scene|tap OK", "" },
            { "1 OK a|scene|1 OK b|tap OK", "b" },
            { "tap OK", "" },
        };

        static Action Runs(List<string> ran, string name)
        {
            if (name == "-")
                return null;
            return () => ran.Add(name);
        }

        static string Play(string sequence)
        {
            List<string> ran = new List<string>();
            DeviceUtilityManager.pendingAlertCallback = null;
            foreach (string step in sequence.Split('|'))
            {
                string[] parts = step.Split(' ');
                switch (parts[0])
                {
                    case "1":
                        DeviceUtilityBinding.ShowAlertWithCallback("Title", "Message", parts[1], Runs(ran, parts[2]));
                        break;
                    case "2":
                        DeviceUtilityBinding.ShowAlertWithButtonsAndCallbacks("Title", "Message", parts[1], parts[3],
                            Runs(ran, parts[2]), Runs(ran, parts[4]));
                        break;
                    case "tap":
                    {
                        GameObject manager = GameObject.Find(DeviceUtilityManager.kObjectName);
                        // No object: the engine drops the message. A null text is no message
                        // argument the engine passes, so that one is handed over directly.
                        if (manager == null)
                            break;
                        if (parts.Length > 1)
                            manager.SendMessage("alertViewClickedButton", step.Substring(4));
                        else
                            manager.GetComponent<DeviceUtilityManager>().alertViewClickedButton(null);
                        break;
                    }
                    case "scene":
                        CorvaEngine.Object.DestroyImmediate(DeviceUtilityManager.instance.gameObject);
                        break;
                }
            }
            return string.Join(",", ran.ToArray());
        }

        [CorvaTest]
        public static void AlertAndTapSequencesRunTheMatchingCallbacksOnce()
        {
            List<string> wrong = new List<string>();
            for (int i = 0; i < s_Sequences.GetLength(0); i++)
            {
                string got = Play(s_Sequences[i, 0]);
                if (got != s_Sequences[i, 1])
                    wrong.Add(s_Sequences[i, 0] + " -> " + got + " (want " + s_Sequences[i, 1] + ")");
            }
            Assert.Equal("", string.Join("\n", wrong.ToArray()));
        }

        [CorvaTest]
        public static void TheManagerIsMadeOnDemandUnderItsObjectName()
        {
            DeviceUtilityManager.EnsureInstance();
            DeviceUtilityManager first = DeviceUtilityManager.instance;
            Assert.True(first != null);
            Assert.Equal("DeviceUtilityManager", first.gameObject.name);
            DeviceUtilityManager.EnsureInstance();
            Assert.True(first == DeviceUtilityManager.instance, "kept while it lives");
            CorvaEngine.Object.DestroyImmediate(first.gameObject);
            DeviceUtilityManager.EnsureInstance();
            Assert.True(DeviceUtilityManager.instance != null && DeviceUtilityManager.instance != first, "a new one");
        }

        [CorvaTest]
        public static void OffThePhoneTheDefaultsAnswerAndTheCallbackWaits()
        {
            try
            {
                NativeBinding.SetPlatformForTests(7);
                Assert.Equal("", DeviceUtilityBinding.GetLocalizedString("menu.play", "Play"), "empty, not the default");
                Assert.Equal("en", DeviceUtilityBinding.GetCurrentLanguage());
                bool ran = false;
                DeviceUtilityBinding.ShowAlertWithCallback("T", "M", "OK", () => ran = true);
                Assert.True(DeviceUtilityManager.pendingAlertCallback != null, "set until the next alert replaces it");
                Assert.False(ran);
                DeviceUtilityBinding.ShowActivityView();
                DeviceUtilityBinding.AskForReviewImmediately("t", "m", "u");
            }
            finally
            {
                NativeBinding.ClearPlatformForTests();
            }
        }

        [CorvaTest]
        public static void OnThePhoneTheNativesAnswer()
        {
            Assert.Equal("Play", DeviceUtilityBinding.GetLocalizedString("no.such.key", "Play"), "a missing key is its default");
            string language = DeviceUtilityBinding.GetCurrentLanguage();
            Assert.True(language == null || language.Length > 0, "the first preferred language or null: " + language);
            DeviceUtilityBinding.SetPromptColors(0xFF0000FFu, 1u, 2u);
            DeviceUtilityBinding.ShowPromptWithOneField("t", "m", "p", true);
            DeviceUtilityBinding.ShowPromptWithTwoFields("t", "m", "p", "q", false);
            DeviceUtilityBinding.ShowBezelActivityViewWithLabel("Loading");
            DeviceUtilityBinding.ShowBezelActivityViewWithImage("Loading", "/nowhere.png");
            DeviceUtilityBinding.HideActivityView();
            DeviceUtilityBinding.AskForReview(3, 24, "t", "m", "u");
        }
    }
}
