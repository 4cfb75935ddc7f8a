// Test calls that measure the mix: the audio system made again on the offline output (true when it
// is there; false puts the application's output back), its output rate, the frames it mixes at a
// time (renders of whole blocks stay on block edges), and the next frames of the
// mix as interleaved stereo floats (empty without the offline output).
using System.Runtime.CompilerServices;

namespace CorvaTests
{
    public static partial class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool UseOfflineAudio(bool on);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int AudioOutputRate();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int AudioBlockFrames();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern float[] RenderAudio(int frames);
    }
}
