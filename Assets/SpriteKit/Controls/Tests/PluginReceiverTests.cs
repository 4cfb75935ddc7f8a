// The plug-in message receiver in the engine: native messages queued through the shell's flat
// entry point reach the C# subscribers of the right event in the next frame, in order, the text
// event with its text; one receiver, kept across a level load; a method it lacks gets the
// engine's no-receiver line and runs nothing.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.InteropServices;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace SpriteKitReceiverTests
{
    public static class PluginReceiverTests
    {
        [DllImport("__Internal")]
        static extern void CorvaSendMessage(string objectName, string methodName, string message);

        static readonly List<string> Heard = new List<string>();

        static Action Note(string what) { return () => Heard.Add(what); }

        [CorvaTest]
        public static IEnumerator OneReceiverWhoeverAsks()
        {
            PluginMessageReceiver first = PluginMessageReceiver.Instance;
            PluginMessageReceiver again = PluginMessageReceiver.Instance;
            Assert.True(first != null && first == again, "the same receiver twice");
            Assert.Equal(1, CorvaEngine.Object.FindObjectsOfType(typeof(PluginMessageReceiver)).Length, "one receiver");
            Assert.Equal("PluginMessageReceiver", first.gameObject.name, "on the object the native side names");
            Assert.True(GameObject.Find("PluginMessageReceiver") == first.gameObject, "found by that name");

            GameObject byHand = new GameObject("Second");
            byHand.AddComponent(typeof(PluginMessageReceiver));
            Assert.True(PluginMessageReceiver.Instance == first, "a second receiver leaves the instance");
            yield return null;
            Assert.True(byHand == null, "and destroys its own object");
            Assert.Equal(1, CorvaEngine.Object.FindObjectsOfType(typeof(PluginMessageReceiver)).Length, "still one receiver");
        }

        [CorvaTest]
        public static IEnumerator EachMessageReachesItsOwnEventsSubscribersInOrder()
        {
            PluginMessageReceiver receiver = PluginMessageReceiver.Instance;
            Heard.Clear();
            Action a1 = Note("1a"), b1 = Note("1b"), a2 = Note("2"), a3 = Note("3"), a5 = Note("5");
            PluginTextListener t1 = s => Heard.Add("text[" + s + "]"), t2 = s => Heard.Add("again[" + s.Length + "]");
            try
            {
                // A message to an event without subscribers does nothing.
                CorvaSendMessage("PluginMessageReceiver", "OnPluginMessage1", "x");
                CorvaSendMessage("PluginMessageReceiver", "OnPluginText", "x");
                yield return null;
                Assert.Equal("", string.Join(",", Heard.ToArray()), "nobody listens yet");

                PluginMessageReceiver.AddFirstListener(a1);
                PluginMessageReceiver.AddFirstListener(b1);
                PluginMessageReceiver.AddSecondListener(a2);
                PluginMessageReceiver.AddThirdListener(a3);
                PluginMessageReceiver.AddFifthListener(a5);
                PluginMessageReceiver.AddTextListener(t1);
                CorvaSendMessage("PluginMessageReceiver", "OnPluginMessage5", "ignored");
                CorvaSendMessage("PluginMessageReceiver", "OnPluginText", "hello");
                CorvaSendMessage("PluginMessageReceiver", "OnPluginMessage1", "");
                CorvaSendMessage("PluginMessageReceiver", "OnPluginMessage3", null);
                CorvaSendMessage("PluginMessageReceiver", "OnPluginMessage2", "ignored");
                CorvaSendMessage("PluginMessageReceiver", "OnPluginText", null);
                Assert.Equal("", string.Join(",", Heard.ToArray()), "queued until the frame");
                yield return null;
                Assert.Equal("5,text[hello],1a,1b,3,2,text[]", string.Join(",", Heard.ToArray()),
                             "each event's subscribers, in the order sent; no text is an empty one");

                // Texts of any length; a removed subscriber hears nothing more.
                Heard.Clear();
                PluginMessageReceiver.RemoveFirstListener(a1);
                PluginMessageReceiver.AddTextListener(t2);
                PluginMessageReceiver.RemoveTextListener(t1);
                CorvaSendMessage("PluginMessageReceiver", "OnPluginMessage1", "");
                CorvaSendMessage("PluginMessageReceiver", "OnPluginText", new string('q', 100000));
                yield return null;
                Assert.Equal("1b,again[100000]", string.Join(",", Heard.ToArray()), "the rest, and the long text whole");

                // Only the five run: another method of the receiver's object gets the engine's line.
                Heard.Clear();
                CapturedLog.Clear();
                CorvaSendMessage("PluginMessageReceiver", "Awake", "");
                CorvaSendMessage("PluginMessageReceiver", "OnPluginMessage4", "");
                yield return null;
                Assert.Equal("", string.Join(",", Heard.ToArray()), "nothing heard");
                string console = CapturedLog.ConsoleText();
                Assert.True(console.Contains("SendMessage: object PluginMessageReceiver does not have receiver for function OnPluginMessage4!"),
                            "the no-receiver line: " + console);

                // After a level load the receiver is still there and still delivers.
                int level = Native.WriteTestLevel("ReceiverTestsLevel");
                Assert.True(level > 0, "a level to load");
                Application.LoadLevel(level);
                yield return 2;
                Assert.True(GameObject.Find("ReceiverTestsLevel") != null, "the level is loaded");
                Assert.True(receiver != null && PluginMessageReceiver.Instance == receiver, "the receiver survived it");
                CorvaSendMessage("PluginMessageReceiver", "OnPluginMessage2", "");
                CorvaSendMessage("PluginMessageReceiver", "OnPluginText", "after");
                yield return null;
                Assert.Equal("2,again[5]", string.Join(",", Heard.ToArray()), "delivered after the load");
            }
            finally
            {
                PluginMessageReceiver.RemoveFirstListener(b1);
                PluginMessageReceiver.RemoveSecondListener(a2);
                PluginMessageReceiver.RemoveThirdListener(a3);
                PluginMessageReceiver.RemoveFifthListener(a5);
                PluginMessageReceiver.RemoveTextListener(t1);
                PluginMessageReceiver.RemoveTextListener(t2);
            }
        }
    }
}
