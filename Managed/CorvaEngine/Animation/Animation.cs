// The legacy animation component: clips played, faded, blended and queued by name. The native
// component does the work; this class fixes the defaults of the shorter overloads (mode 0, fades
// of 0.3 seconds, full weight, the whole clip) and walks the component's states in index order.
using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class Animation : Behaviour, IEnumerable
    {
        const float kDefaultFadeLength = 0.3f;

        public Animation()
        {
        }

        public extern AnimationClip clip { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool playAutomatically { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern WrapMode wrapMode { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool isPlaying { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool animatePhysics { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool animateOnlyIfVisible { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern AnimationCullingType cullingType { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

        public Bounds localBounds
        {
            get { Bounds value; INTERNAL_get_localBounds(out value); return value; }
            set { INTERNAL_set_localBounds(ref value); }
        }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_localBounds(out Bounds value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_localBounds(ref Bounds value);

        public void Stop() { INTERNAL_CALL_Stop(this); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Stop(Animation self);
        public void Stop(string name) { Internal_StopByName(name); }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Internal_StopByName(string name);

        public void Rewind() { INTERNAL_CALL_Rewind(this); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Rewind(Animation self);
        public void Rewind(string name) { Internal_RewindByName(name); }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Internal_RewindByName(string name);

        public void Sample() { INTERNAL_CALL_Sample(this); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Sample(Animation self);

        [MethodImpl(MethodImplOptions.InternalCall)] public extern bool IsPlaying(string name);

        // The state of that name, or null.
        public AnimationState this[string name] { get { return GetState(name); } }

        public bool Play() { return Play(PlayMode.StopSameLayer); }
        public bool Play(PlayMode mode) { return PlayDefaultAnimation(mode); }
        public bool Play(AnimationPlayMode mode) { return PlayDefaultAnimation((PlayMode)mode); }
        [MethodImpl(MethodImplOptions.InternalCall)] extern bool PlayDefaultAnimation(PlayMode mode);
        public bool Play(string animation) { return Play(animation, PlayMode.StopSameLayer); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern bool Play(string animation, PlayMode mode);
        public bool Play(string animation, AnimationPlayMode mode) { return Play(animation, (PlayMode)mode); }

        public void CrossFade(string animation) { CrossFade(animation, kDefaultFadeLength, PlayMode.StopSameLayer); }
        public void CrossFade(string animation, float fadeLength) { CrossFade(animation, fadeLength, PlayMode.StopSameLayer); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void CrossFade(string animation, float fadeLength, PlayMode mode);

        public void Blend(string animation) { Blend(animation, 1.0f, kDefaultFadeLength); }
        public void Blend(string animation, float targetWeight) { Blend(animation, targetWeight, kDefaultFadeLength); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Blend(string animation, float targetWeight, float fadeLength);

        public AnimationState CrossFadeQueued(string animation)
        {
            return CrossFadeQueued(animation, kDefaultFadeLength, QueueMode.CompleteOthers, PlayMode.StopSameLayer);
        }
        public AnimationState CrossFadeQueued(string animation, float fadeLength)
        {
            return CrossFadeQueued(animation, fadeLength, QueueMode.CompleteOthers, PlayMode.StopSameLayer);
        }
        public AnimationState CrossFadeQueued(string animation, float fadeLength, QueueMode queue)
        {
            return CrossFadeQueued(animation, fadeLength, queue, PlayMode.StopSameLayer);
        }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern AnimationState CrossFadeQueued(string animation, float fadeLength, QueueMode queue, PlayMode mode);

        public AnimationState PlayQueued(string animation) { return PlayQueued(animation, QueueMode.CompleteOthers, PlayMode.StopSameLayer); }
        public AnimationState PlayQueued(string animation, QueueMode queue) { return PlayQueued(animation, queue, PlayMode.StopSameLayer); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern AnimationState PlayQueued(string animation, QueueMode queue, PlayMode mode);

        // The whole clip: from the first frame there can be to the last.
        public void AddClip(AnimationClip clip, string newName) { AddClip(clip, newName, int.MinValue, int.MaxValue); }
        public void AddClip(AnimationClip clip, string newName, int firstFrame, int lastFrame) { AddClip(clip, newName, firstFrame, lastFrame, false); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void AddClip(AnimationClip clip, string newName, int firstFrame, int lastFrame, bool addLoopFrame);

        [MethodImpl(MethodImplOptions.InternalCall)] public extern void RemoveClip(AnimationClip clip);
        public void RemoveClip(string clipName) { RemoveClip2(clipName); }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void RemoveClip2(string clipName);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern int GetClipCount();

        public void SyncLayer(int layer) { INTERNAL_CALL_SyncLayer(this, layer); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_SyncLayer(Animation self, int layer);

        // The clip of the state of that name; null when there is no such state.
        public AnimationClip GetClip(string name)
        {
            AnimationState state = GetState(name);
            return state ? state.clip : null;
        }

        public IEnumerator GetEnumerator() { return new Enumerator(this); }

        [MethodImpl(MethodImplOptions.InternalCall)] internal extern AnimationState GetState(string name);
        [MethodImpl(MethodImplOptions.InternalCall)] internal extern AnimationState GetStateAtIndex(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] internal extern int GetStateCount();

        // The states in index order. Current before the first MoveNext or after the last asks for
        // an index outside the list, which the native side refuses with its exception.
        sealed class Enumerator : IEnumerator
        {
            readonly Animation m_Outer;
            int m_CurrentIndex = -1;

            internal Enumerator(Animation outer)
            {
                m_Outer = outer;
            }

            public object Current { get { return m_Outer.GetStateAtIndex(m_CurrentIndex); } }

            public bool MoveNext()
            {
                ++m_CurrentIndex;
                return m_CurrentIndex < m_Outer.GetStateCount();
            }

            public void Reset()
            {
                m_CurrentIndex = -1;
            }
        }
    }
}
