// The legacy animation component's managed side on scripted doubles of its pending calls: what
// each overload hands the native side, and the state enumerator's index rules. The doubles record
// every call; a record that stays empty means the real calls are registered and these checks
// belong against the native side now.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.AnimationTests
{
    public static class AnimationOverloadTests
    {
        static string Recorded(Action call)
        {
            Native.TakeScriptedDoubleCalls();
            call();
            string calls = Native.TakeScriptedDoubleCalls();
            if (calls.Length == 0)
                Assert.Fail("no scripted double recorded the call: are the animation calls registered now?");
            return calls.TrimEnd('\n');
        }

        struct Row
        {
            public string Call;
            public Action Run;
            public string Native;
            public Row(string call, Action run, string native) { Call = call; Run = run; Native = native; }
        }

        [CorvaTest]
        public static void EachOverloadPassesItsDefaults()
        {
            Animation a = new Animation();
            AnimationClip clip = new AnimationClip();
            Row[] rows = {
                new Row("Play()", () => a.Play(), "PlayDefaultAnimation 0"),
                new Row("Play(StopAll)", () => a.Play(PlayMode.StopAll), "PlayDefaultAnimation 4"),
                new Row("Play(old Mix)", () => a.Play(AnimationPlayMode.Mix), "PlayDefaultAnimation 2"),
                new Row("Play(name)", () => a.Play("walk"), "Play walk 0"),
                new Row("Play(name, StopAll)", () => a.Play("walk", PlayMode.StopAll), "Play walk 4"),
                new Row("Play(name, old Queue)", () => a.Play("walk", AnimationPlayMode.Queue), "Play walk 1"),
                new Row("CrossFade(name)", () => a.CrossFade("walk"), "CrossFade walk 0.3 0"),
                new Row("CrossFade(name, fade)", () => a.CrossFade("walk", 0.5f), "CrossFade walk 0.5 0"),
                new Row("CrossFade(name, fade, mode)", () => a.CrossFade("walk", 0.5f, PlayMode.StopAll), "CrossFade walk 0.5 4"),
                new Row("Blend(name)", () => a.Blend("walk"), "Blend walk 1 0.3"),
                new Row("Blend(name, weight)", () => a.Blend("walk", 0.25f), "Blend walk 0.25 0.3"),
                new Row("Blend(name, weight, fade)", () => a.Blend("walk", 0.25f, 2f), "Blend walk 0.25 2"),
                new Row("CrossFadeQueued(name)", () => a.CrossFadeQueued("walk"), "CrossFadeQueued walk 0.3 0 0"),
                new Row("CrossFadeQueued(name, fade)", () => a.CrossFadeQueued("walk", 0.5f), "CrossFadeQueued walk 0.5 0 0"),
                new Row("CrossFadeQueued(name, fade, queue)", () => a.CrossFadeQueued("walk", 0.5f, QueueMode.PlayNow),
                        "CrossFadeQueued walk 0.5 2 0"),
                new Row("CrossFadeQueued(name, fade, queue, mode)",
                        () => a.CrossFadeQueued("walk", 0.5f, QueueMode.PlayNow, PlayMode.StopAll), "CrossFadeQueued walk 0.5 2 4"),
                new Row("PlayQueued(name)", () => a.PlayQueued("walk"), "PlayQueued walk 0 0"),
                new Row("PlayQueued(name, queue)", () => a.PlayQueued("walk", QueueMode.PlayNow), "PlayQueued walk 2 0"),
                new Row("PlayQueued(name, queue, mode)", () => a.PlayQueued("walk", QueueMode.PlayNow, PlayMode.StopAll),
                        "PlayQueued walk 2 4"),
                new Row("AddClip(clip, name)", () => a.AddClip(clip, "copy"), "AddClip copy -2147483648 2147483647 false"),
                new Row("AddClip(clip, name, first, last)", () => a.AddClip(clip, "part", 2, 10), "AddClip part 2 10 false"),
                new Row("AddClip(clip, name, first, last, loop)", () => a.AddClip(clip, "loop", 2, 10, true), "AddClip loop 2 10 true"),
                new Row("Stop()", () => a.Stop(), "INTERNAL_CALL_Stop"),
                new Row("Stop(name)", () => a.Stop("walk"), "Internal_StopByName walk"),
                new Row("Rewind()", () => a.Rewind(), "INTERNAL_CALL_Rewind"),
                new Row("Rewind(name)", () => a.Rewind("walk"), "Internal_RewindByName walk"),
                new Row("Sample()", () => a.Sample(), "INTERNAL_CALL_Sample"),
                new Row("SyncLayer(3)", () => a.SyncLayer(3), "INTERNAL_CALL_SyncLayer 3"),
                new Row("RemoveClip(name)", () => a.RemoveClip("walk"), "RemoveClip2 walk"),
                new Row("indexer", () => { AnimationState unused = a["walk"]; }, "GetState walk"),
                new Row("GetClip(name)", () => a.GetClip("walk"), "GetState walk"),
            };
            foreach (Row row in rows)
                Assert.Equal(row.Native, Recorded(row.Run), row.Call);
        }

        [CorvaTest]
        public static void GetClipGivesTheStatesClipOrNull()
        {
            Animation a = new Animation();
            AnimationClip walk = new AnimationClip();
            a.AddClip(walk, "walk");
            Assert.True(object.ReferenceEquals(walk, a.GetClip("walk")), "the clip added under that name");
            Assert.True((object)a.GetClip("run") == null, "no state of that name");
            Assert.True((object)a["run"] == null, "the indexer for a missing state");
        }

        static List<string> Walk(IEnumerator states)
        {
            List<string> names = new List<string>();
            while (states.MoveNext())
                names.Add(((AnimationState)states.Current).name);
            return names;
        }

        [CorvaTest]
        public static void TheEnumeratorWalksNoStates()
        {
            IEnumerator states = new Animation().GetEnumerator();
            CorvaException before = Assert.Throws<CorvaException>(() => { object unused = states.Current; }, "Current first");
            Assert.Equal("Animation State out of bounds!", before.Message);
            Assert.False(states.MoveNext(), "nothing to walk");
            Assert.Throws<CorvaException>(() => { object unused = states.Current; }, "Current after the end");
        }

        [CorvaTest]
        public static void TheEnumeratorWalksThreeStatesInIndexOrder()
        {
            Animation a = new Animation();
            AnimationClip clip = new AnimationClip();
            foreach (string name in new[] { "idle", "walk", "run" })
                a.AddClip(clip, name);
            IEnumerator states = a.GetEnumerator();
            Assert.Throws<CorvaException>(() => { object unused = states.Current; }, "Current before MoveNext");
            bool[] moves = new bool[4];
            List<string> names = new List<string>();
            for (int i = 0; i < 4; ++i)
            {
                moves[i] = states.MoveNext();
                if (moves[i])
                    names.Add(((AnimationState)states.Current).name);
            }
            Assert.Equal("True True True False", string.Join(" ", moves));
            Assert.Equal("idle walk run", string.Join(" ", names));
            Assert.Throws<CorvaException>(() => { object unused = states.Current; }, "Current after MoveNext gave false");
            // Reset starts again before the first; each GetEnumerator is a walk of its own.
            states.Reset();
            Assert.Equal("idle walk run", string.Join(" ", Walk(states)));
            IEnumerator other = a.GetEnumerator();
            Assert.True(other.MoveNext());
            Assert.Equal("idle", ((AnimationState)other.Current).name);
            int count = 0;
            foreach (AnimationState state in a)
                Assert.Equal(new[] { "idle", "walk", "run" }[count++], state.name, "foreach");
            Assert.Equal(3, count);
        }

        [CorvaTest]
        public static void NullReceiversRaiseBeforeNativeCode()
        {
            Native.TakeScriptedDoubleCalls();
            Animation none = null;
            AnimationState noState = null;
            Action[] calls = {
                () => none.Play(), () => none.Blend("walk"), () => none.CrossFade("walk"), () => none.AddClip(null, "copy"),
                () => none.GetClip("walk"), () => none.GetEnumerator().MoveNext(), () => { float unused = noState.speed; },
            };
            foreach (Action call in calls)
                Assert.Throws<NullReferenceException>(call);
            Assert.Equal("", Native.TakeScriptedDoubleCalls(), "no native call was made");
        }
    }
}
