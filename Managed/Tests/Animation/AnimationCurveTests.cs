// Curves and events: the two factories' keys read back from the native curve, the event's
// ownership flag deciding what its finaliser frees, and a clip played and sampled onto a real
// object once the animation module registers its calls.
using System;
using System.Collections;
using System.Reflection;
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests.AnimationTests
{
    public static class AnimationCurveTests
    {
        static string Text(float f) { return f.ToString("R", System.Globalization.CultureInfo.InvariantCulture); }

        static string Key(Keyframe k)
        {
            return "(" + Text(k.time) + ", " + Text(k.value) + ", " + Text(k.inSlope) + ", " + Text(k.outSlope) + ")";
        }

        static string Keys(AnimationCurve curve)
        {
            Keyframe[] keys = curve.keys;
            string[] texts = new string[keys.Length];
            for (int i = 0; i < keys.Length; ++i)
                texts[i] = Key(keys[i]);
            return string.Join(" ", texts);
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.AnimationCurve::GetKeys")]
        public static void LinearAndEaseInOutKeysReadBack()
        {
            Assert.Equal("(0, 0, 0, 2) (2, 4, 2, 0)", Keys(AnimationCurve.Linear(0, 0, 2, 4)));
            Assert.Equal("(1, 3, 0, -0.5) (5, 1, -0.5, 0)", Keys(AnimationCurve.Linear(1, 3, 5, 1)));
            Assert.Equal("(0, 0, 0, 0) (2, 4, 0, 0)", Keys(AnimationCurve.EaseInOut(0, 0, 2, 4)));
            // Equal times: nothing guards the division.
            Keyframe[] same = AnimationCurve.Linear(1, 0, 1, 1).keys;
            Assert.True(float.IsPositiveInfinity(same[0].outSlope), "an infinite slope");
            Assert.True(float.IsNaN(AnimationCurve.Linear(1, 1, 1, 1).keys[0].outSlope), "0 / 0");
        }

        // Inputs where the slope worked in float (each step rounded) and in double (rounded once)
        // differ in the last bit, found by a seeded search.
        [CorvaTest]
        public static void LinearWorksItsSlopeInDouble()
        {
            System.Random random = new System.Random(71);
            int found = 0;
            for (int attempt = 0; attempt < 100000 && found < 8; ++attempt)
            {
                float ts = (float)random.NextDouble(), te = ts + 0.5f + (float)random.NextDouble() * 4f;
                float vs = (float)(random.NextDouble() * 20 - 10), ve = (float)(random.NextDouble() * 20 - 10);
                float inFloat = (float)((float)(ve - vs) / (float)(te - ts));
                float expected = (float)(((double)ve - vs) / ((double)te - ts));
                if (inFloat == expected)
                    continue;
                ++found;
                Keyframe[] keys = AnimationCurve.Linear(ts, vs, te, ve).keys;
                string inputs = Text(ts) + ", " + Text(vs) + ", " + Text(te) + ", " + Text(ve);
                Assert.Equal(expected, keys[0].outSlope, "out tangent of " + inputs);
                Assert.Equal(expected, keys[1].inSlope, "in tangent of " + inputs);
            }
            Assert.Equal(8, found, "inputs that tell the two apart");
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static WeakReference DropEvent(long pointer, int owns)
        {
            AnimationEvent e = new AnimationEvent();
            const BindingFlags field = BindingFlags.Instance | BindingFlags.NonPublic;
            typeof(AnimationEvent).GetField("m_Ptr", field).SetValue(e, new IntPtr(pointer));
            typeof(AnimationEvent).GetField("m_OwnsData", field).SetValue(e, owns);
            return new WeakReference(e);
        }

        // Only an event that owns its native event frees it when finalised: one that borrows a record
        // (this one a made-up address the real Destroy must never free) is collected without a call,
        // and one that owns nothing frees nothing.
        [CorvaTest]
        public static void AnEventFreesItsNativeEventOnlyWhenItOwnsIt()
        {
            WeakReference owned = null, borrowed = null;
            for (int attempt = 0; attempt < 10 && (owned == null || owned.IsAlive || borrowed.IsAlive); ++attempt)
            {
                if (owned == null)
                {
                    owned = DropEvent(0, 1);
                    borrowed = DropEvent(8192, 0);
                }
                GC.Collect();
                GC.WaitForPendingFinalizers();
            }
            Assert.False(owned.IsAlive || borrowed.IsAlive, "both events were collected");
        }

        // A clip moving the object's x from 0 to 2 over a second, sampled at its middle.
        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.AnimationClip::Internal_CreateAnimationClip")]
        [NeedsInternalCall("CorvaEngine.AnimationClip::SetCurve")]
        [NeedsInternalCall("CorvaEngine.Animation::AddClip")]
        [NeedsInternalCall("CorvaEngine.Animation::Play")]
        [NeedsInternalCall("CorvaEngine.AnimationState::set_normalizedTime")]
        [NeedsInternalCall("CorvaEngine.Animation::INTERNAL_CALL_Sample")]
        public static IEnumerator AClipPlaysAndSamplesOntoItsObject()
        {
            GameObject mover = new GameObject("Mover");
            Animation animation = mover.AddComponent(typeof(Animation)) as Animation;
            Assert.True(animation != null, "an animation component");
            AnimationClip clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "m_LocalPosition.x", AnimationCurve.Linear(0, 0, 1, 2));
            Assert.Equal(1f, clip.length);
            animation.AddClip(clip, "move");
            Assert.True(animation.Play("move"), "played");
            Assert.True(animation.IsPlaying("move"));
            AnimationState state = animation["move"];
            Assert.True(state, "the state of the clip");
            state.normalizedTime = 0.5f;
            animation.Sample();
            Assert.Equal(1f, mover.transform.localPosition.x, "x half-way");
            yield return null;
            CorvaEngine.Object.Destroy(mover, 0.0f);
        }
    }
}
