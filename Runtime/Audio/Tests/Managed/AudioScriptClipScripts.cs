// The script side of the script-clip tests: a reader that writes a sine from the position the
// clip was last set to, and counts what the audio engine asked of it and from which thread.
using System;
using System.Threading;
using CorvaEngine;

public static class ScriptClipReader
{
    static int s_Position;
    static int s_Calls;
    static int s_LastLength;
    static int s_Positions;
    static int s_OtherThreadCalls;
    static bool s_Throw;
    static int s_MainThread;

    public static void Attach(AudioClip clip)
    {
        s_Position = 0;
        s_Calls = 0;
        s_Positions = 0;
        s_OtherThreadCalls = 0;
        s_Throw = false;
        s_MainThread = Thread.CurrentThread.ManagedThreadId;
        clip.pcmReaderCallback += Read;
        clip.pcmSetPositionCallback += SetPosition;
    }

    public static void SetThrow(bool value) { s_Throw = value; }
    public static int Calls() { return s_Calls; }
    public static int LastLength() { return s_LastLength; }
    public static int Positions() { return s_Positions; }
    public static int OtherThreadCalls() { return s_OtherThreadCalls; }

    public static float Sample(int index)
    {
        return (float)(0.5 * Math.Sin(2.0 * Math.PI * 441.0 * index / 44100.0));
    }

    static void Read(float[] data)
    {
        Interlocked.Increment(ref s_Calls);
        if (Thread.CurrentThread.ManagedThreadId != s_MainThread)
            Interlocked.Increment(ref s_OtherThreadCalls);
        s_LastLength = data.Length;
        if (s_Throw)
            throw new InvalidOperationException("the reader failed");
        for (int i = 0; i < data.Length; ++i)
            data[i] = Sample(s_Position + i);
        s_Position += data.Length;
    }

    static void SetPosition(int position)
    {
        Interlocked.Increment(ref s_Positions);
        s_Position = position;
    }
}

// The web request's clip, as a script asks for it.
public static class WebClipProbe
{
    public static CorvaEngine.Object Clip(WWW request, bool threeD) { return request.GetAudioClip(threeD, false); }
}
