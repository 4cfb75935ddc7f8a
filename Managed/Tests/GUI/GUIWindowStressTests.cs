// Window styles made anew every frame and dropped by the script at once, with a collection forced
// right after each declaration: the native window record's collector handle is all that keeps the
// style it draws with alive until the windows are drawn. A thousand frames, a plain window and an
// automatically laid-out one; under AddressSanitizer a style freed under the record stops the run,
// here the last frame must still show the styles' colours.
using System;
using System.Collections;
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class GUIWindowStressTests
    {
        const int kFrames = 1000;
        static readonly Rect kPlain = new Rect(20, 20, 80, 60), kLaidOut = new Rect(200, 20, 80, 60);

        public class FreshStyles : MonoBehaviour
        {
            public Texture2D red, blue;
            public int declared;

            static GUIStyle Solid(Texture2D texture)
            {
                GUIStyle style = new GUIStyle();
                style.normal.background = texture;
                style.onNormal.background = texture;
                style.hover.background = texture;
                style.onHover.background = texture;
                return style;
            }

            // The styles live only in these frames: once they return, the windows' records alone
            // hold them.
            [MethodImpl(MethodImplOptions.NoInlining)]
            void DeclarePlain() { GUI.Window(61, kPlain, id => { }, GUIContent.none, Solid(red)); }

            [MethodImpl(MethodImplOptions.NoInlining)]
            void DeclareLaidOut()
            {
                GUIStyle button = new GUIStyle();
                button.fixedWidth = 20;
                button.fixedHeight = 10;
                GUILayout.Window(62, kLaidOut, id => GUILayout.Button("", button), GUIContent.none, Solid(blue));
            }

            void OnGUI()
            {
                DeclarePlain();
                DeclareLaidOut();
                GC.Collect();
                GC.WaitForPendingFinalizers();
                ++declared;
            }
        }

        static Texture2D Solid(Color colour)
        {
            Texture2D solid = new Texture2D(1, 1);
            solid.SetPixel(0, 0, colour);
            solid.Apply();
            return solid;
        }

        static string Centre(Rect area)
        {
            int width, height;
            byte[] frame = Native.ReadLastFrame(out width, out height);
            if (frame == null)
                return "no frame";
            int x = (int)(area.x + area.width / 2), y = (int)(area.y + area.height / 2);
            int at = ((height - 1 - y) * width + x) * 4;
            return frame[at] + " " + frame[at + 1] + " " + frame[at + 2];
        }

        [CorvaTest]
        public static IEnumerator AThousandFramesOfFreshWindowStylesDrawWithTheStylesTheyWereGiven()
        {
            Texture2D red = Solid(new Color(1, 0, 0, 1)), blue = Solid(new Color(0, 0, 1, 1));
            GameObject owner = new GameObject("FreshStyles");
            FreshStyles styles = owner.AddComponent(typeof(FreshStyles)) as FreshStyles;
            styles.red = red;
            styles.blue = blue;
            try
            {
                for (int frame = 0; frame < kFrames; ++frame)
                {
                    yield return 1;
                }
                Assert.True(styles.declared >= 2 * kFrames, "declared " + styles.declared);
                Assert.Equal("255 0 0", Centre(kPlain), "the plain window's style");
                // The laid-out window's button (20 x 10 at its corner) leaves its centre to the frame.
                Assert.Equal("0 0 255", Centre(kLaidOut), "the laid-out window's style");
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(owner);
                CorvaEngine.Object.DestroyImmediate(red);
                CorvaEngine.Object.DestroyImmediate(blue);
            }
        }
    }
}
