// Gizmos, which do nothing in the player (Graphics.DrawTexture is tested drawing, in the GUI's
// passes).
using CorvaEngine;

namespace CorvaTests.GraphicsTests
{
    public static class DrawingTests
    {
        // Gizmos draw nothing on this system: the calls return and nothing is logged.
        [CorvaTest]
        public static void GizmosAreInert()
        {
            Native.ClearCapturedLog();
            Gizmos.DrawLine(Vector3.zero, new Vector3(1f, 1f, 1f));
            Gizmos.DrawWireCube(Vector3.zero, new Vector3(1f, 1f, 1f));
            Gizmos.color = Color.red;
            Assert.Equal(0, Native.CapturedLogCount(), "nothing logged");
        }
    }
}
