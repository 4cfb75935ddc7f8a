// The value, colour and sound tweens and their operations.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace TweenTests
{
    public static class ValueTests
    {
        const int kCube = 3;

        [CorvaTest]
        public static IEnumerator FreeValuesGoToTheStepMessageAndEndOnTheGoal()
        {
            TweenSupport.Fresh();
            yield return 2;
            // origin, goal, pace, seconds, the duration it must get
            object[][] rows =
            {
                new object[] { 0f, 10f, 5f, 1f, 2f }, new object[] { new Vector2(0f, 0f), new Vector2(3f, 4f), 1f, 1f, 5f },
                new object[] { new Vector3(0f, 0f, 0f), new Vector3(0f, 6f, 8f), 2f, 1f, 5f },
                new object[] { new Rect(0f, 0f, 1f, 1f), new Rect(5f, 5f, 2f, 2f), 1f, 3f, 3f },
                new object[] { Color.black, Color.white, 1f, 3f, 3f }, new object[] { 0, 4, 2f, 1f, 2f },
            };
            foreach (object[] row in rows)
            {
                GameObject target = TweenSupport.Make("feed " + row[0]);
                Tweener.Feed(target, Tweener.BuildArgTable("origin", row[0], "goal", row[1], "pace", row[2], "seconds", row[3], "onstep", "Stepped"));
                yield return null;
                Assert.Near((float)row[4], TweenSupport.Only(target).duration, 1e-5, row[0] + " to " + row[1]);
                CorvaEngine.Object.DestroyImmediate(target);
            }
            GameObject integer = TweenSupport.Make("integer");
            Tweener.Feed(integer, Tweener.BuildArgTable("origin", 1, "goal", 3, "onstep", "Stepped"));
            Assert.Equal("number", TweenSupport.Only(integer).variantWord, "an integer origin is a number");

            GameObject overshoot = TweenSupport.Make("overshoot");
            overshoot.AddComponent<CallbackLog>();
            CallbackLog.Clear();
            Tweener.Feed(overshoot, Tweener.BuildArgTable("origin", 0f, "goal", 10f, "seconds", 0.1f, "curve", CurveKind.BackOut,
                                                          "onstep", "Stepped"));
            yield return 12;
            string last = CallbackLog.lines[CallbackLog.lines.Count - 1];
            Assert.True(last.StartsWith("step 10 "), "the last payload is the goal exactly: " + last);
            Assert.True(CallbackLog.lines.FindAll(l => l.StartsWith("step 10 ")).Count >= 1, "sent at the end once more");

            LogWatch log = new LogWatch();
            GameObject refused = TweenSupport.Make("refused");
            Tweener.Feed(refused, Tweener.BuildArgTable("origin", 0f, "goal", 1f));
            Tweener.Feed(refused, Tweener.BuildArgTable("origin", "a", "goal", "b", "onstep", "Stepped"));
            Assert.Equal(0, Tweener.Count(refused), "nothing launched");
            Assert.True(TweenSupport.Logged(log, "\"onstep\", \"origin\" and \"goal\"") && TweenSupport.Logged(log, "not supported"),
                        "the two errors: " + string.Join(" / ", log.Lines.ToArray()));
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator SoundTweensNeedASourceAndCuesLastTheirClip()
        {
            TweenSupport.Fresh();
            yield return 2;
            LogWatch log = new LogWatch();
            GameObject mute = TweenSupport.Make("mute");
            Tweener.SoundFrom(mute, 0.5f, 2f, 1f);
            Tweener.SoundTo(mute, 0.5f, 2f, 1f);
            yield return 2;
            Assert.Equal(0, Tweener.CountAll(), "nothing runs");
            Assert.True(TweenSupport.Logged(log, "audio source"), "the errors: " + string.Join(" / ", log.Lines.ToArray()));

            GameObject speaker = TweenSupport.Make("speaker");
            AudioSource source = speaker.AddComponent<AudioSource>();
            source.volume = 1f;
            source.pitch = 1f;
            Tweener.SoundTo(speaker, Tweener.BuildArgTable("loudness", 0f, "tone", 2f, "seconds", 0.1f));
            yield return 4;
            float volume = source.volume, pitch = source.pitch;
            Assert.True(volume < 1f && volume > 0f && pitch > 1f && pitch < 2f, "on the way: " + volume + ", " + pitch);
            Assert.Near(1.0 - volume, pitch - 1.0, 1e-4, "linearly together");
            yield return 6;
            Assert.Equal(0f, source.volume, "the end volume");
            Assert.Equal(2f, source.pitch, "the end pitch");

            GameObject cue = TweenSupport.Make("cue");
            AudioClip clip = AudioClip.Create("three seconds", 3 * 44100, 1, 44100, false, false);
            Tweener.Cue(cue, Tweener.BuildArgTable("soundclip", clip, "tone", 1.5f));
            yield return null;
            Tweener cueTween = TweenSupport.Only(cue);
            Assert.Near(2.0, cueTween.duration, 1e-4, "3 s at pitch 1.5");
            Assert.True(cue.GetComponent<AudioSource>() != null, "an audio source added");
            Assert.True(cue.GetComponent<AudioSource>().clip == clip, "holding the clip");
            TweenSupport.Fresh();
        }
    }
}

namespace TweenGLTests
{
    using TweenTests;

    // Colour tweens on renderers need the GL device's materials.
    public static class ColourTests
    {
        const int kCube = 3;

        [CorvaTest]
        public static IEnumerator ColourTweensFindTheirSourceAndEndOnTheTint()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject cube = GameObject.CreatePrimitive(kCube);
            cube.GetComponent<Renderer>().material.SetColor("_Color", new Color(1f, 0f, 0f, 1f));
            Tweener.TintTo(cube, Tweener.BuildArgTable("tint", Color.blue, "opacity", 0.5f, "seconds", 0.05f));
            GameObject lamp = TweenSupport.Make("lamp");
            Light light = lamp.AddComponent<Light>();
            light.color = Color.white;
            Tweener.TintTo(lamp, Tweener.BuildArgTable("greenpart", 0.25f, "seconds", 0.05f));
            GameObject nothing = TweenSupport.Make("nothing");
            Tweener.TintTo(nothing, Color.red, 0.05f);
            GameObject both = GameObject.CreatePrimitive(kCube);
            both.GetComponent<Renderer>().material.SetColor("_Color", Color.white);
            GUITexture element = (GUITexture)both.AddComponent(typeof(GUITexture));
            element.color = Color.white;
            Tweener.TintTo(both, Tweener.BuildArgTable("tint", Color.green, "extent", 0.2f, "opacity", 0.5f, "seconds", 0.05f));
            yield return 8;
            Assert.Equal(0, Tweener.tweenTables.Count, "all ended");
            Assert.Equal(new Color(0f, 0f, 1f, 0.5f), cube.GetComponent<Renderer>().material.GetColor("_Color"), "blue at alpha 0.5");
            Assert.Equal(new Color(1f, 0.25f, 1f, 1f), light.color, "only green changed");
            Assert.Equal(new Color(0f, 1f, 0f, 0.2f), element.color, "the GUI texture, with extent before opacity");
            Assert.Equal(Color.white, both.GetComponent<Renderer>().material.GetColor("_Color"), "the renderer beside it untouched");
            CorvaEngine.Object.DestroyImmediate(cube);
            CorvaEngine.Object.DestroyImmediate(both);

            GameObject parent = TweenSupport.Make("parent"), first = TweenSupport.Make("first"), second = TweenSupport.Make("second");
            first.transform.parent = parent.transform;
            second.transform.parent = parent.transform;
            parent.AddComponent<CallbackLog>();
            first.AddComponent<CallbackLog>();
            CallbackLog.Clear();
            Tweener.TintTo(parent, Tweener.BuildArgTable("tint", Color.red, "seconds", 0.05f, "ondone", "Done", "ondonepayload", "d"));
            Assert.Equal(3, Tweener.CountAll(), "three tweens");
            Assert.Equal(1, Tweener.tweenTables.FindAll(t => !t.ContainsKey("childcall")).Count, "two of them the children's");
            yield return 8;
            Assert.True(CallbackLog.lines.Count == 1 && CallbackLog.lines[0].StartsWith("done d "),
                        "only the parent's done: " + string.Join(" | ", CallbackLog.lines.ToArray()));
            Tweener.TintTo(parent, Tweener.BuildArgTable("tint", Color.red, "seconds", 0.05f, "withchildren", false));
            Assert.Equal(1, Tweener.CountAll(), "without children: one");

            GameObject from = TweenSupport.Make("from lamp");
            Light fromLight = from.AddComponent<Light>();
            fromLight.color = new Color(0.2f, 0.4f, 0.6f, 1f);
            TweenArgTable table = Tweener.BuildArgTable("opacity", 0f, "seconds", 0.05f);
            Tweener.TintFrom(from, table);
            Assert.Equal(new Color(0.2f, 0.4f, 0.6f, 0f), fromLight.color, "the start at once");
            Tweener fromTween = TweenSupport.Only(from);
            Assert.False(fromTween.argTable.ContainsKey("opacity"), "opacity used and removed");
            yield return 8;
            Assert.Equal(new Color(0.2f, 0.4f, 0.6f, 1f), fromLight.color, "and back");

            // The toward step colours a renderer before a light beside it.
            GameObject lit = GameObject.CreatePrimitive(kCube);
            lit.GetComponent<Renderer>().material.color = Color.white;
            Light beside = lit.AddComponent<Light>();
            beside.color = Color.white;
            Tweener.TintToward(lit, Color.black, 1f);
            float velocity = 0f;
            float step = Mathf.SmoothDamp(1f, 0f, ref velocity, 0.05f);
            Assert.Near(step, lit.GetComponent<Renderer>().material.color.r, 1e-5, "the renderer steps");
            Assert.Equal(Color.white, beside.color, "the light beside it stays");
            CorvaEngine.Object.DestroyImmediate(lit);
            TweenSupport.Fresh();
        }
    }
}
