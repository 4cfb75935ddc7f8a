// The legacy animation component's calls on a real component: the overloads' defaults seen in
// what the native side does, the state enumerator's index rules, each failure's exception, and
// the curve calls' edge cases.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.AnimationTests
{
    public static class AnimationOverloadTests
    {
        // A clip moving x from 0 to 2 over a second.
        static AnimationClip MoveClip()
        {
            AnimationClip clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "m_LocalPosition.x", AnimationCurve.Linear(0, 0, 1, 2));
            return clip;
        }

        static Animation NewAnimation(out GameObject holder)
        {
            holder = new GameObject("Animated");
            return (Animation)holder.AddComponent(typeof(Animation));
        }

        [CorvaTest]
        public static void PlaysStopsAndRewindsByName()
        {
            GameObject holder;
            Animation a = NewAnimation(out holder);
            AnimationClip clip = MoveClip();
            a.AddClip(clip, "walk");
            a.AddClip(clip, "run");
            Assert.Equal(2, a.GetClipCount());
            Assert.False(a.Play(), "no default clip");
            Assert.False(a.Play("nothing"), "an unknown name fails");
            Assert.True(a.Play("walk"), "a known name plays");
            Assert.True(a.isPlaying);
            Assert.True(a.IsPlaying("walk"));
            Assert.False(a.IsPlaying("run"));
            // Play stops the others of the layer; StopAll reaches every layer.
            Assert.True(a.Play("run", PlayMode.StopAll));
            Assert.False(a.IsPlaying("walk"));
            a["run"].normalizedTime = 0.5f;
            a.Sample();
            Assert.Equal(1f, holder.transform.localPosition.x, "x half-way");
            a.Rewind("run");
            a.Sample();
            Assert.Equal(0f, holder.transform.localPosition.x, "rewound");
            a.Stop("run");
            Assert.False(a.isPlaying);
            a.CrossFade("walk");
            Assert.True(a.IsPlaying("walk"), "a cross-fade enables its state");
            a.Stop();
            Assert.False(a.isPlaying);
            a.Blend("walk", 0.25f);
            Assert.True(a.IsPlaying("walk"), "a blend enables its state");
            a.RemoveClip("walk");
            Assert.Equal(1, a.GetClipCount());
            Assert.True((object)a["walk"] == null, "the state went with its clip");
            // The clips were added under other names than their own: the component holds copies.
            a.RemoveClip(clip);
            Assert.Equal(1, a.GetClipCount(), "the source clip is not among them");
            a.RemoveClip(a["run"].clip);
            Assert.Equal(0, a.GetClipCount());
            CorvaEngine.Object.DestroyImmediate(holder);
        }

        [CorvaTest]
        public static void QueuedPlaysAreClones()
        {
            GameObject holder;
            Animation a = NewAnimation(out holder);
            a.AddClip(MoveClip(), "wave");
            AnimationState queued = a.PlayQueued("wave");
            Assert.True(queued != null, "a queued clone");
            Assert.Equal("wave - Queued Clone", queued.name);
            Assert.True(a.CrossFadeQueued("nothing") == null, "no clone of an unknown name");
            AnimationState now = a.CrossFadeQueued("wave", 0.5f, QueueMode.PlayNow);
            Assert.True(now != null && a.IsPlaying("wave"), "played now");
            CorvaEngine.Object.DestroyImmediate(holder);
        }

        [CorvaTest]
        public static void GetClipGivesTheStatesClipOrNull()
        {
            GameObject holder;
            Animation a = NewAnimation(out holder);
            AnimationClip walk = MoveClip();
            walk.name = "walk";
            a.AddClip(walk, "walk");
            Assert.True(object.ReferenceEquals(walk, a["walk"].clip), "under its own name the clip itself");
            a.AddClip(walk, "stroll");
            Assert.False(object.ReferenceEquals(walk, a["stroll"].clip), "under another a copy");
            Assert.Equal("stroll", a["stroll"].clip.name);
            Assert.True((object)a.GetClip("run") == null, "no state of that name");
            Assert.True((object)a["run"] == null, "the indexer for a missing state");
            Assert.Equal("walk", a["walk"].name);
            CorvaEngine.Object.DestroyImmediate(holder);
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
            GameObject holder;
            IEnumerator states = NewAnimation(out holder).GetEnumerator();
            CorvaException before = Assert.Throws<CorvaException>(() => { object unused = states.Current; }, "Current first");
            Assert.Equal("Animation State out of bounds!", before.Message);
            Assert.False(states.MoveNext(), "nothing to walk");
            Assert.Throws<CorvaException>(() => { object unused = states.Current; }, "Current after the end");
            CorvaEngine.Object.DestroyImmediate(holder);
        }

        [CorvaTest]
        public static void TheEnumeratorWalksThreeStatesInIndexOrder()
        {
            GameObject holder;
            Animation a = NewAnimation(out holder);
            AnimationClip clip = MoveClip();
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
            states.Reset();
            Assert.Equal("idle walk run", string.Join(" ", Walk(states)));
            int count = 0;
            foreach (AnimationState state in a)
                Assert.Equal(new[] { "idle", "walk", "run" }[count++], state.name, "foreach");
            Assert.Equal(3, count);
            CorvaEngine.Object.DestroyImmediate(holder);
        }

        [CorvaTest]
        public static void SettingsReadBack()
        {
            GameObject holder;
            Animation a = NewAnimation(out holder);
            a.cullingType = (AnimationCullingType)3;
            Assert.Equal(1, (int)a.cullingType, "2 and 3 are kept as 1");
            Assert.True(a.animateOnlyIfVisible, "true for type 1");
            a.animateOnlyIfVisible = false;
            Assert.Equal(0, (int)a.cullingType);
            Assert.False(a.animateOnlyIfVisible);
            a.animatePhysics = true;
            Assert.True(a.animatePhysics);
            a.wrapMode = WrapMode.Loop;
            Assert.Equal(WrapMode.Loop, a.wrapMode);
            a.playAutomatically = false;
            Assert.False(a.playAutomatically);
            Bounds b = a.localBounds;
            Assert.Equal(Vector3.zero, b.center);
            Assert.Equal(Vector3.zero, b.extents);
            a.localBounds = new Bounds(Vector3.one, Vector3.one);
            Assert.Equal(Vector3.zero, a.localBounds.extents, "writing is ignored");
            AnimationClip clip = MoveClip();
            a.clip = clip;
            Assert.True(object.ReferenceEquals(clip, a.clip));
            a.AddClip(clip, clip.name);
            Assert.True(a.Play(), "the default clip plays");
            AnimationState state = a[clip.name];
            state.speed = -2f;
            Assert.Equal(-2f, state.speed);
            CorvaEngine.Object.DestroyImmediate(holder);
        }

        [CorvaTest]
        public static void FailuresRaiseTheirExceptions()
        {
            GameObject holder;
            Animation a = NewAnimation(out holder);
            a.AddClip(MoveClip(), "walk");
            AnimationState walk = a["walk"];
            CorvaEngine.Object.DestroyImmediate(holder);
            NullReferenceException gone = Assert.Throws<NullReferenceException>(() => a.Play("walk"));
            Assert.Equal("", gone.Message, "a destroyed Animation");
            // The state went with its component: its companion no longer reaches it.
            NullReferenceException state = Assert.Throws<NullReferenceException>(() => { float unused = walk.speed; });
            Assert.Equal("GetRef", state.Message);
            AnimationClip clip = new AnimationClip();
            NullReferenceException noType = Assert.Throws<NullReferenceException>(
                () => clip.SetCurve("", null, "m_LocalPosition.x", null));
            Assert.Equal("(null)", noType.Message);
        }

        [CorvaTest]
        public static void CurveCallsAtTheirEdges()
        {
            AnimationCurve empty = new AnimationCurve();
            Keyframe[] none = empty.keys;
            Assert.True(none != null && none.Length == 0, "an empty array, not null");
            AnimationCurve curve = new AnimationCurve(new Keyframe(2, 20, 0, 0), new Keyframe(0, 0, 0, 0), new Keyframe(1, 10, 0, 0));
            Assert.Equal("0 1 2", string.Join(" ", Array.ConvertAll(curve.keys, k => k.time.ToString())), "sorted by time");
            Assert.Equal(-1, curve.AddKey(1, 5), "a taken time");
            Assert.Equal(3, curve.length);
            Assert.Equal(10f, curve[1].value);
            IndexOutOfRangeException remove = Assert.Throws<IndexOutOfRangeException>(() => curve.RemoveKey(3));
            Assert.Equal("RemoveKey", remove.Message);
            IndexOutOfRangeException get = Assert.Throws<IndexOutOfRangeException>(() => { Keyframe unused = curve[3]; });
            Assert.Equal("GetKey", get.Message);
            IndexOutOfRangeException move = Assert.Throws<IndexOutOfRangeException>(() => curve.MoveKey(3, new Keyframe(5, 5, 0, 0)));
            Assert.Equal("MoveKey", move.Message);
            IndexOutOfRangeException smooth = Assert.Throws<IndexOutOfRangeException>(() => curve.SmoothTangents(3, 0));
            Assert.Equal("SmoothTangents", smooth.Message);
            curve.preWrapMode = WrapMode.PingPong;
            Assert.Equal(WrapMode.PingPong, curve.preWrapMode);
            curve.postWrapMode = (WrapMode)77;
            Assert.Equal(WrapMode.ClampForever, curve.postWrapMode, "anything else clamps");
        }

        [CorvaTest]
        public static void NullReceiversRaiseBeforeNativeCode()
        {
            Animation none = null;
            AnimationState noState = null;
            Action[] calls = {
                () => none.Play(), () => none.Blend("walk"), () => none.CrossFade("walk"), () => none.AddClip(null, "copy"),
                () => none.GetClip("walk"), () => none.GetEnumerator().MoveNext(), () => { float unused = noState.speed; },
            };
            foreach (Action call in calls)
                Assert.Throws<NullReferenceException>(call);
        }
    }
}
