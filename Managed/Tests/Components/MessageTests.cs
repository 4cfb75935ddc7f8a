// Messages by name through every overload: which objects hear them, what value arrives, and that
// a message nobody hears is not reported, whatever the options.
using System;
using CorvaEngine;

namespace CorvaTests.Components
{
    public static class MessageTests
    {
        const string kLongName = "Long" + "NameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameName" +
                                 "NameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameName";
        static string Heard()
        {
            string text = string.Join(" ", Trace.Heard.ToArray());
            Trace.Heard.Clear();
            return text;
        }

        [CorvaTest]
        public static void EachOverloadReachesItsObjectsWithItsValue()
        {
            GameObject top = new GameObject("top", typeof(Listener));
            GameObject mid = new GameObject("mid", typeof(Listener));
            GameObject low = new GameObject("low", typeof(Listener));
            mid.transform.parent = top.transform;
            low.transform.parent = mid.transform;
            Listener midListener = mid.GetComponent<Listener>();
            Trace.Heard.Clear();
            var rows = new Tuple<string, Action, string>[] {
                Tuple.Create<string, Action, string>("SendMessage(name, value, options)", () => mid.SendMessage("Hear", 1, SendMessageOptions.DontRequireReceiver), "mid:1"),
                Tuple.Create<string, Action, string>("SendMessage(name, value)", () => mid.SendMessage("Hear", 2), "mid:2"),
                Tuple.Create<string, Action, string>("SendMessage(name)", () => mid.SendMessage("Ping"), "mid:ping"),
                Tuple.Create<string, Action, string>("SendMessage(name, options)", () => mid.SendMessage("Ping", SendMessageOptions.DontRequireReceiver), "mid:ping"),
                Tuple.Create<string, Action, string>("SendMessageUpwards(name, value, options)", () => mid.SendMessageUpwards("Hear", 3, SendMessageOptions.RequireReceiver), "mid:3 top:3"),
                Tuple.Create<string, Action, string>("SendMessageUpwards(name, value)", () => low.SendMessageUpwards("Hear", 4), "low:4 mid:4 top:4"),
                Tuple.Create<string, Action, string>("SendMessageUpwards(name)", () => mid.SendMessageUpwards("Ping"), "mid:ping top:ping"),
                Tuple.Create<string, Action, string>("SendMessageUpwards(name, options)", () => mid.SendMessageUpwards("Ping", SendMessageOptions.DontRequireReceiver), "mid:ping top:ping"),
                Tuple.Create<string, Action, string>("BroadcastMessage(name, value, options)", () => mid.BroadcastMessage("Hear", 5, SendMessageOptions.DontRequireReceiver), "mid:5 low:5"),
                Tuple.Create<string, Action, string>("BroadcastMessage(name, value)", () => top.BroadcastMessage("Hear", 6), "top:6 mid:6 low:6"),
                Tuple.Create<string, Action, string>("BroadcastMessage(name)", () => mid.BroadcastMessage("Ping"), "mid:ping low:ping"),
                Tuple.Create<string, Action, string>("BroadcastMessage(name, options)", () => mid.BroadcastMessage("Ping", SendMessageOptions.RequireReceiver), "mid:ping low:ping"),
                Tuple.Create<string, Action, string>("Component.SendMessage(name, value, options)", () => midListener.SendMessage("Hear", 7, SendMessageOptions.DontRequireReceiver), "mid:7"),
                Tuple.Create<string, Action, string>("Component.SendMessage(name, value)", () => midListener.SendMessage("Hear", 8), "mid:8"),
                Tuple.Create<string, Action, string>("Component.SendMessage(name)", () => midListener.SendMessage("Ping"), "mid:ping"),
                Tuple.Create<string, Action, string>("Component.SendMessage(name, options)", () => midListener.SendMessage("Ping", SendMessageOptions.RequireReceiver), "mid:ping"),
                Tuple.Create<string, Action, string>("Component.BroadcastMessage(name, value, options)", () => midListener.BroadcastMessage("Hear", 9, SendMessageOptions.RequireReceiver), "mid:9 low:9"),
                Tuple.Create<string, Action, string>("Component.BroadcastMessage(name, value)", () => midListener.BroadcastMessage("Hear", 10), "mid:10 low:10"),
                Tuple.Create<string, Action, string>("Component.BroadcastMessage(name)", () => midListener.BroadcastMessage("Ping"), "mid:ping low:ping"),
                Tuple.Create<string, Action, string>("Component.BroadcastMessage(name, options)", () => midListener.BroadcastMessage("Ping", SendMessageOptions.DontRequireReceiver), "mid:ping low:ping"),
                // The name is matched whole, whatever its characters and length.
                Tuple.Create<string, Action, string>("a name past ASCII", () => mid.BroadcastMessage("Grüße"), "mid:grüße low:grüße"),
                Tuple.Create<string, Action, string>("a 300-character name", () => mid.SendMessage(kLongName), "mid:long"),
                Tuple.Create<string, Action, string>("a prefix of a name", () => mid.BroadcastMessage("Hea", SendMessageOptions.DontRequireReceiver), ""),
                Tuple.Create<string, Action, string>("a name one longer", () => mid.SendMessage("Pings", SendMessageOptions.DontRequireReceiver), ""),
            };
            // A null value calls the method without parameters; one value, the one-parameter method.
            foreach (var row in rows)
            {
                row.Item2();
                Assert.Equal(row.Item3, Heard(), row.Item1);
            }
            mid.SendMessage("Hear", null, SendMessageOptions.DontRequireReceiver);
            Assert.Equal("", Heard(), "a null value does not reach a method that needs one");
            // An inactive child does not hear a broadcast.
            low.SetActive(false);
            top.BroadcastMessage("Ping");
            Assert.Equal("top:ping mid:ping", Heard(), "broadcast past an inactive child");
            CorvaEngine.Object.DestroyImmediate(top);
        }

        [CorvaTest]
        public static void AMessageNobodyHearsIsNotReportedWithEitherOption()
        {
            GameObject quiet = new GameObject("quiet", typeof(Marker));
            Native.ClearCapturedLog();
            foreach (SendMessageOptions options in new[] { SendMessageOptions.RequireReceiver, SendMessageOptions.DontRequireReceiver })
            {
                quiet.SendMessage("Nobody", options);
                quiet.SendMessageUpwards("Nobody", options);
                quiet.BroadcastMessage("Nobody", options);
                quiet.GetComponent<Marker>().SendMessage("Nobody", options);
                quiet.GetComponent<Marker>().BroadcastMessage("Nobody", options);
            }
            Assert.Equal(0, Native.CapturedLogCount(), "nothing is logged");
            Assert.Equal(0, (int)SendMessageOptions.RequireReceiver);
            Assert.Equal(1, (int)SendMessageOptions.DontRequireReceiver);
            Assert.Equal(typeof(int), Enum.GetUnderlyingType(typeof(SendMessageOptions)));
            CorvaEngine.Object.DestroyImmediate(quiet);
        }
    }
}
