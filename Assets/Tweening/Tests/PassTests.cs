// The component's start-up, passes, loops, callbacks and conflicts. The host steps frames of
// 1/60 s; a pass of 0.09 s therefore steps in six frames (elapsed 5/60 < 0.09 <= 6/60) and ends
// in the seventh, the first step in the frame the pass begins in.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace TweenTests
{
    public static class PassTests
    {
        [CorvaTest]
        public static IEnumerator StartUpReadsTheTableWithItsDefaultsAndFallbacks()
        {
            TweenSupport.Fresh();
            yield return 2; // past the host's first frames, whose step is not 1/60 s
            GameObject target = TweenSupport.Make("defaults");
            Tweener.Launch(target, new TweenArgTable());
            Tweener plain = TweenSupport.Only(target);
            Assert.Equal(1f, plain.duration, "1 s");
            Assert.Equal(0f, plain.waitSeconds, "no wait");
            Assert.Equal(CurveKind.ExpoOut, plain.curveKind, "curve 16");
            Assert.Equal(Space.Self, plain.moveSpace, "space self");
            Assert.Equal(LoopMode.None, plain.loopMode, "no loop");
            Assert.Equal(ColorProperty._Color, plain.colorProperty, "member 0");
            Assert.True(plain.easeFunction != null && plain.handle != null && plain.handle.Length == 15, "curve bound, handle made");
            foreach (char c in plain.handle)
                Assert.True((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z' && c != 'l') || (c >= '0' && c <= '9'), "alphabet: " + c);

            // key, value, field read back, expected, text the warning must hold (null: none)
            object[][] rows =
            {
                new object[] { "seconds", "fast", "duration", 1f, "\"seconds\"" },
                new object[] { "seconds", float.NaN, "duration", 0f, null },
                new object[] { "seconds", float.PositiveInfinity, "duration", float.PositiveInfinity, null },
                new object[] { "wait", float.NaN, "waitSeconds", 0f, null },
                new object[] { "wait", true, "waitSeconds", 0f, "\"wait\"" },
                new object[] { "curve", "nonsense", "curveKind", CurveKind.ExpoOut, "\"curve\"" },
                new object[] { "curve", "backout", "curveKind", CurveKind.BackOut, null },
                new object[] { "curve", 21f, "curveKind", CurveKind.ExpoOut, "\"curve\"" },
                new object[] { "repeat", LoopMode.Restart, "loopMode", LoopMode.Restart, null },
                new object[] { "repeat", "ALTERNATE", "loopMode", LoopMode.Alternate, null },
                new object[] { "refspace", "world", "moveSpace", Space.World, null },
                new object[] { "colorslot", "_tintcolor", "colorProperty", ColorProperty._TintColor, null },
                new object[] { "colorslot", "Shine", "colorProperty", ColorProperty._Color, "\"colorslot\"" },
            };
            foreach (object[] row in rows)
            {
                GameObject one = TweenSupport.Make("row " + row[0]);
                LogWatch log = new LogWatch();
                Tweener.Launch(one, Tweener.BuildArgTable(row[0], row[1]));
                Tweener tween = TweenSupport.Only(one);
                object actual = typeof(Tweener).GetField((string)row[2]).GetValue(tween);
                Assert.Equal(row[3], actual, row[0] + " = " + row[1]);
                if (row[4] != null)
                    Assert.True(TweenSupport.Logged(log, (string)row[4]), row[0] + " = " + row[1] + ": a warning naming the key: " +
                                string.Join(" / ", log.Lines.ToArray()));
                else
                    Assert.Equal(0, log.Count, row[0] + " = " + row[1] + ": nothing logged");
            }

            GameObject facing = TweenSupport.Make("final face");
            TweenArgTable table = Tweener.BuildArgTable("finalfacepoint", Vector3.one, "finalfacebegin", 1.5f);
            Tweener.Launch(facing, table);
            Assert.Equal(1f, table["finalfacebegin"], "clamped to 1");
            Assert.Equal(0.8f, table["finalfaceend"], "filled with 0.8");
            GameObject noPoint = TweenSupport.Make("no final face");
            TweenArgTable without = Tweener.BuildArgTable("finalfacebegin", 1.5f);
            Tweener.Launch(noPoint, without);
            Assert.Equal(1.5f, without["finalfacebegin"], "untouched without a final face point");
            TweenSupport.Fresh();
        }

        // A travel tween of 0.09 s from 0 to 1 along x that logs its callbacks.
        static TweenArgTable Logged(LoopMode loop, float wait)
        {
            return Tweener.BuildArgTable("place", new Vector3(1f, 0f, 0f), "seconds", 0.09f, "wait", wait, "repeat", loop,
                                         "curve", CurveKind.Linear, "onbegin", "Began", "onbeginpayload", "b",
                                         "ondone", "Done", "ondonepayload", "d");
        }

        static string Expected(params string[] lines)
        {
            return string.Join(" | ", lines);
        }

        static IEnumerator RunLogged(LoopMode loop, float wait, int frames, string expected)
        {
            TweenSupport.Fresh();
            GameObject target = TweenSupport.Make("logged");
            target.AddComponent<CallbackLog>();
            CallbackLog.Clear();
            Tweener.TravelTo(target, Logged(loop, wait));
            yield return frames;
            Assert.Equal(expected, string.Join(" | ", CallbackLog.lines.ToArray()), loop + " with wait " + wait);
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator PassesAndCallbacksComeInTheOrderOfTheLoopModes()
        {
            yield return 2;
            object[][] cases =
            {
                // One pass: begins in the frame after the launch, ends six frames later.
                new object[] { LoopMode.None, 0f, 10, Expected("begin b f1", "done d f7") },
                // Without a delay the next pass begins inside the end of the previous one, before its done.
                new object[] { LoopMode.Restart, 0f, 16, Expected("begin b f1", "begin b f7", "done d f7", "begin b f14", "done d f14") },
                new object[] { LoopMode.Alternate, 0f, 16, Expected("begin b f1", "begin b f7", "done d f7", "begin b f14", "done d f14") },
                // A delay of 0.5 s before every pass, the first one included: the wait begins in the
                // frame of the start (f1) and the pass once 0.5 s have passed, after that frame's
                // updates, so that its six steps come in the next six frames.
                new object[] { LoopMode.None, 0.5f, 45, Expected("begin b f32", "done d f39") },
                new object[] { LoopMode.Restart, 0.5f, 80, Expected("begin b f32", "done d f39", "begin b f70", "done d f77") },
                new object[] { LoopMode.Alternate, 0.5f, 80, Expected("begin b f32", "done d f39", "begin b f70", "done d f77") },
            };
            foreach (object[] row in cases)
            {
                IEnumerator run = RunLogged((LoopMode)row[0], (float)row[1], (int)row[2], (string)row[3]);
                while (run.MoveNext())
                    yield return run.Current;
            }
        }
    }
}
