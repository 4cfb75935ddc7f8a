// A run of leaderboard ranks: the first and how many, 8 bytes.
using System.Runtime.InteropServices;

namespace CorvaEngine.SocialPlatforms
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Range
    {
        public int from;
        public int count;

        public Range(int fromValue, int valueCount)
        {
            from = fromValue;
            count = valueCount;
        }
    }
}
