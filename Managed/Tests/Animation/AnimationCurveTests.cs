// Curves and events: the event's ownership flag deciding what its finaliser frees, and a clip
// played and sampled onto a real object once the animation module registers its calls.
using System;
using System.Collections;
using System.Reflection;
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests.AnimationTests
{
    public static class AnimationCurveTests
    {
        [MethodImpl(MethodImplOptions.NoInlining)]
        static WeakReference DropEvent(long pointer, int owns)
        {
            AnimationEvent e = new AnimationEvent();
            const BindingFlags field = BindingFlags.Instance | BindingFlags.NonPublic;
            typeof(AnimationEvent).GetField("m_Ptr", field).SetValue(e, new IntPtr(pointer));
            typeof(AnimationEvent).GetField("m_OwnsData", field).SetValue(e, owns);
            return new WeakReference(e);
        }

        // Only an event that owns its native event frees it when finalised.
        [CorvaTest]
        public static void AnEventFreesItsNativeEventOnlyWhenItOwnsIt()
        {
            Native.TakeScriptedDoubleCalls();
            WeakReference owned = null, borrowed = null;
            for (int attempt = 0; attempt < 10 && (owned == null || owned.IsAlive || borrowed.IsAlive); ++attempt)
            {
                if (owned == null)
                {
                    owned = DropEvent(4096, 1);
                    borrowed = DropEvent(8192, 0);
                }
                GC.Collect();
                GC.WaitForPendingFinalizers();
            }
            Assert.False(owned.IsAlive || borrowed.IsAlive, "both events were collected");
            Assert.Equal("AnimationEvent::Destroy 4096\n", Native.TakeScriptedDoubleCalls());
        }

        // A clip moving the object's x from 0 to 2 over a second, sampled at its middle.
        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.AnimationClip::Internal_CreateAnimationClip")]
        [NeedsInternalCall("CorvaEngine.AnimationClip::SetCurve")]
        [NeedsInternalCall("CorvaEngine.AnimationCurve::AddKey")]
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
            AnimationCurve x = new AnimationCurve();
            x.AddKey(0, 0);
            x.AddKey(1, 2);
            clip.SetCurve("", typeof(Transform), "m_LocalPosition.x", x);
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
