// Test calls of the audio topic: the clock's time scale, the number of live clips, a source's
// playing one-shots, and a clip's two callbacks invoked by name from a thread attached to the
// runtime, as the mixing thread invokes them (false when the clip has no such method or the call
// raised).
using System;
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests
{
    public static partial class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetTimeScale(float scale);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int LiveAudioClipCount();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int AudioSourceOneShotCount(AudioSource source);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool InvokeClipReader(AudioClip clip, float[] data);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool InvokeClipSetPosition(AudioClip clip, int position);
    }
}
