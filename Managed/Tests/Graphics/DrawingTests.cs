// Gizmos, which do nothing in the player, and Graphics.DrawTexture as the native side receives it:
// the texture draw record read in place, references and all (on the recording double while the
// call is pending).
using System.Globalization;
using System.Runtime.Serialization;
using CorvaEngine;

namespace CorvaTests.GraphicsTests
{
    public static class DrawingTests
    {
        static string Text(Rect r)
        {
            return string.Format(CultureInfo.InvariantCulture, "({0:R}, {1:R}, {2:R}, {3:R})", r.x, r.y, r.width, r.height);
        }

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

        // Every field distinct, so that one read from another's place shows.
        [CorvaTest]
        public static void DrawTextureHandsTheWholeRecordOver()
        {
            // Objects of the right types without native objects: only their identity is compared.
            Texture texture = (Texture)FormatterServices.GetUninitializedObject(typeof(Texture));
            Material material = (Material)FormatterServices.GetUninitializedObject(typeof(Material));
            DrawTextureArguments sent = new DrawTextureArguments();
            sent.screenRect = new Rect(10f, 20f, 300f, 400f);
            sent.texture = texture;
            sent.sourceRect = new Rect(0f, 0.25f, 1f, 0.5f);
            sent.leftBorder = 1;
            sent.rightBorder = 2;
            sent.topBorder = 3;
            sent.bottomBorder = 4;
            sent.color = new Color32(5, 6, 7, 8);
            sent.material = material;
            DoubleCalls.Clear();
            Graphics.DrawTexture(ref sent);
            Assert.Equal("Graphics.DrawTexture", DoubleCalls.Take(), "one call");

            DrawTextureArguments received;
            Assert.True(Native.LastDrawTexture(out received), "a record received");
            Assert.Equal("(10, 20, 300, 400)", Text(received.screenRect), "screen rectangle");
            Assert.True(object.ReferenceEquals(texture, received.texture), "texture");
            Assert.Equal("(0, 0.25, 1, 0.5)", Text(received.sourceRect), "source rectangle");
            Assert.Equal("1 2 3 4", received.leftBorder + " " + received.rightBorder + " " + received.topBorder + " " +
                         received.bottomBorder, "borders left, right, top, bottom");
            Assert.Equal("5 6 7 8", received.color.r + " " + received.color.g + " " + received.color.b + " " + received.color.a,
                         "colour");
            Assert.True(object.ReferenceEquals(material, received.material), "material");
        }
    }
}
