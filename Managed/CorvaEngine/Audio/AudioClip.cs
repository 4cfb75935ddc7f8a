// A sound asset. Clips come from the engine (files, downloads) or from Create, which can hand the
// samples over to script callbacks: the audio engine calls InvokePCMReaderCallback_Internal when it
// needs samples and InvokePCMSetPositionCallback_Internal when playback moves, both by name and
// from its mixing thread, so those two stay as they are named and take no lock of their own.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class AudioClip : Object
    {
        public delegate void PCMReaderCallback(float[] data);
        public delegate void PCMSetPositionCallback(int position);

        // In this order; null until a callback is given.
        PCMReaderCallback m_PCMReaderCallback;
        PCMSetPositionCallback m_PCMSetPositionCallback;

        // The fixed texts of Create's refusals.
        const string kLengthNotPositive = "Length of created clip must be larger than 0";
        const string kChannelsNotPositive = "Number of channels in created clip must be greater than 0";
        const string kFrequencyNotPositive = "Frequency in created clip must be greater than 0";
        const string kSamplesTooMany = "Length times channels of created clip is too large: its float sample buffer would not fit in 32 bits";

        // The whole clip as floats must be addressable with a signed 32-bit byte count, which is
        // what the native clip and the managed arrays that carry its samples use.
        const long kMostSamples = int.MaxValue / sizeof(float);

        public AudioClip() { }

        public event PCMReaderCallback pcmReaderCallback
        {
            add { m_PCMReaderCallback = (PCMReaderCallback)Delegate.Combine(m_PCMReaderCallback, value); }
            remove { m_PCMReaderCallback = (PCMReaderCallback)Delegate.Remove(m_PCMReaderCallback, value); }
        }

        public event PCMSetPositionCallback pcmSetPositionCallback
        {
            add { m_PCMSetPositionCallback = (PCMSetPositionCallback)Delegate.Combine(m_PCMSetPositionCallback, value); }
            remove { m_PCMSetPositionCallback = (PCMSetPositionCallback)Delegate.Remove(m_PCMSetPositionCallback, value); }
        }

        public extern float length { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int samples { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int channels { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int frequency { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool isReadyToPlay { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void GetData(float[] data, int offsetSamples);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetData(float[] data, int offsetSamples);

        public static AudioClip Create(string name, int lengthSamples, int channels, int frequency, bool is3D, bool stream)
        {
            return Create(name, lengthSamples, channels, frequency, is3D, stream, null, null);
        }

        public static AudioClip Create(string name, int lengthSamples, int channels, int frequency, bool is3D, bool stream,
                                       PCMReaderCallback pcmreadercallback)
        {
            return Create(name, lengthSamples, channels, frequency, is3D, stream, pcmreadercallback, null);
        }

        // Every argument is checked before the native clip exists, so a refused call leaves nothing
        // behind.
        public static AudioClip Create(string name, int lengthSamples, int channels, int frequency, bool is3D, bool stream,
                                       PCMReaderCallback pcmreadercallback, PCMSetPositionCallback pcmsetpositioncallback)
        {
            if (name == null)
                throw new NullReferenceException();
            if (lengthSamples <= 0)
                throw new ArgumentException(kLengthNotPositive);
            if (channels <= 0)
                throw new ArgumentException(kChannelsNotPositive);
            if (frequency <= 0)
                throw new ArgumentException(kFrequencyNotPositive);
            // Both are positive here, so the 64-bit product is exact.
            if ((long)lengthSamples * channels > kMostSamples)
                throw new ArgumentException(kSamplesTooMany);

            AudioClip clip = Construct_Internal();
            if (pcmreadercallback != null)
                clip.m_PCMReaderCallback = (PCMReaderCallback)Delegate.Combine(clip.m_PCMReaderCallback, pcmreadercallback);
            if (pcmsetpositioncallback != null)
                clip.m_PCMSetPositionCallback = (PCMSetPositionCallback)Delegate.Combine(clip.m_PCMSetPositionCallback, pcmsetpositioncallback);
            clip.Init_Internal(name, lengthSamples, channels, frequency, is3D, stream);
            return clip;
        }

        // Called by the audio engine by name.
        void InvokePCMReaderCallback_Internal(float[] data)
        {
            PCMReaderCallback reader = m_PCMReaderCallback;
            if (reader != null)
                reader(data);
        }

        // Called by the audio engine by name.
        void InvokePCMSetPositionCallback_Internal(int position)
        {
            PCMSetPositionCallback setPosition = m_PCMSetPositionCallback;
            if (setPosition != null)
                setPosition(position);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern AudioClip Construct_Internal();
        [MethodImpl(MethodImplOptions.InternalCall)] extern void Init_Internal(string name, int lengthSamples, int channels, int frequency, bool is3D, bool stream);
    }
}
