// The script side of the script-filter tests: filters that halve, throw, write non-finite values
// or make a sine, each counting its calls.
using System;
using CorvaEngine;

public class HalfFilter : MonoBehaviour
{
    public static int calls;
    public static int lastChannels;
    public static int Calls() { return calls; }
    public static int LastChannels() { return lastChannels; }
    public static void Reset() { calls = 0; lastChannels = 0; }

    void OnAudioFilterRead(float[] data, int channels)
    {
        ++calls;
        lastChannels = channels;
        for (int i = 0; i < data.Length; ++i)
            data[i] *= 0.5f;
    }
}

public class ThrowingFilter : MonoBehaviour
{
    public static int calls;
    public static int Calls() { return calls; }

    void OnAudioFilterRead(float[] data, int channels)
    {
        ++calls;
        data[0] = 99.0f;
        throw new InvalidOperationException("the filter failed on purpose");
    }
}

public class NonFiniteFilter : MonoBehaviour
{
    void OnAudioFilterRead(float[] data, int channels)
    {
        data[0] = float.NaN;
        data[1] = float.PositiveInfinity;
        data[2] = float.NegativeInfinity;
    }
}

// 440 Hz at half scale on every channel, continuing from block to block.
public class SineFilter : MonoBehaviour
{
    long frame;

    void OnAudioFilterRead(float[] data, int channels)
    {
        int frames = data.Length / channels;
        for (int f = 0; f < frames; ++f)
        {
            float v = (float)(0.5 * Math.Sin(2.0 * Math.PI * 440.0 * frame / 44100.0));
            ++frame;
            for (int c = 0; c < channels; ++c)
                data[f * channels + c] = v;
        }
    }
}
