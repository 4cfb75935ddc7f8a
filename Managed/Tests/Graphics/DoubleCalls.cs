// What the recording doubles of the font and draw calls were asked since the last take, as
// one text, so that a failure shows every call made.
namespace CorvaTests.GraphicsTests
{
    static class DoubleCalls
    {
        public static void Clear() { Native.TakeDoubleCalls(); }

        public static string Take() { return string.Join("; ", Native.TakeDoubleCalls()); }
    }
}
