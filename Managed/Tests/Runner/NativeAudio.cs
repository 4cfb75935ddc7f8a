// Test calls of the audio topic: the clock's time scale, what the audio doubles were called with
// (one "Class::Method args" line each) and the clip length they answer, and a clip's two callbacks
// invoked by name from a thread attached to the runtime, as the mixing thread invokes them (false
// when the clip has no such method or the call raised).
using System;
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests
{
    public static partial class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetTimeScale(float scale);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string RecordedAudioCalls();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ClearRecordedAudioCalls();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetDoubledClipLength(float seconds);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool InvokeClipReader(AudioClip clip, float[] data);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool InvokeClipSetPosition(AudioClip clip, int position);
    }
}
