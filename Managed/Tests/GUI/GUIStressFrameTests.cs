// A thousand frames of every kind of control with styles made anew each frame (the old ones left
// to the collector, which is forced every few frames), presses and drags going on: the native
// records behind styles, contents and keyboards must never be reached after they are freed, which
// the sanitizer build checks on every access.
using System;
using System.Collections;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public class ControlCrowd : MonoBehaviour
    {
        public Texture2D image;
        public int passes;
        float value = 3;
        float scroll = 20;
        bool on;
        int selected;
        string text = "stress";
        string password = "hidden";

        static GUIStyle Fresh(Texture2D background, int padding)
        {
            GUIStyle style = new GUIStyle();
            style.normal.background = background;
            style.hover.background = background;
            style.padding.left = style.padding.right = padding;
            style.padding.top = style.padding.bottom = padding;
            return style;
        }

        void OnGUI()
        {
            ++passes;
            GUIStyle button = Fresh(image, 2), thumb = Fresh(image, 5), track = Fresh(null, 0);
            GUI.Label(new Rect(0, 0, 100, 20), "pass " + passes, button);
            GUI.Box(new Rect(0, 20, 100, 20), new GUIContent("box", "tip"), button);
            GUI.Button(new Rect(0, 40, 100, 20), "button", button);
            GUI.RepeatButton(new Rect(0, 60, 100, 20), image, button);
            on = GUI.Toggle(new Rect(0, 80, 100, 20), on, "toggle", button);
            value = GUI.HorizontalSlider(new Rect(0, 100, 100, 20), value, 0, 10, track, thumb);
            scroll = GUI.VerticalScrollbar(new Rect(110, 0, 20, 200), scroll, 10, 0, 100, track);
            selected = GUI.Toolbar(new Rect(0, 120, 150, 20), selected, new[] { "a", "b", "c" }, button);
            selected = GUI.SelectionGrid(new Rect(0, 140, 100, 40), selected, new[] { "1", "2", "3" }, 2, button);
            text = GUI.TextField(new Rect(0, 180, 100, 20), text, 12, button);
            password = GUI.PasswordField(new Rect(0, 200, 100, 20), password, '*', 8, button);
            GUI.BeginGroup(new Rect(140, 0, 100, 100), button);
            GUI.DrawTexture(new Rect(0, 0, 50, 50), image, (ScaleMode)(passes % 3));
            GUI.DrawTextureWithTexCoords(new Rect(50, 0, 50, 50), image, new Rect(0, 0, 0.5f, 0.5f));
            GUI.EndGroup();
        }
    }

    public static class GUIStressFrameTests
    {
        [CorvaTest]
        public static IEnumerator AThousandFramesOfFreshStylesAndForcedCollections()
        {
            Native.ClearTouches();
            Texture2D image = GUIPassTests.Solid(new Color(0.2f, 0.6f, 0.9f, 1f));
            GameObject holder = GUIPassTests.Make<ControlCrowd>("Crowd");
            ControlCrowd crowd = holder.GetComponent<ControlCrowd>();
            crowd.image = image;
            // Presses, drags and releases over the controls in turn, a few frames apart.
            float[] ys = { 50, 70, 90, 110, 130, 160, 190, 210, 150 };
            try
            {
                for (int frame = 0; frame < 1000; ++frame)
                {
                    int phase = frame % 6;
                    float y = ys[(frame / 6) % ys.Length];
                    if (phase == 0)
                        GUIPassTests.Touch(1, GUIPassTests.kBegan, 30, y);
                    else if (phase == 2)
                        GUIPassTests.Touch(1, GUIPassTests.kMoved, 60, y + 2);
                    else if (phase == 4)
                        GUIPassTests.Touch(1, GUIPassTests.kEnded, 60, y + 2);
                    if (frame % 7 == 0)
                        GC.Collect();
                    if (frame % 50 == 25)
                        Native.FinishKeyboard();
                    yield return 1;
                }
                GC.Collect();
                GC.WaitForPendingFinalizers();
                yield return 1;
                Assert.True(crowd.passes >= 2000, "a layout and a repaint at least each frame: " + crowd.passes);
            }
            finally
            {
                GUIPassTests.DestroyNow(holder);
                Native.ClearTouches();
                Native.FinishKeyboard();
                GUIUtility.hotControl = 0;
                GUIUtility.keyboardControl = 0;
                CorvaEngine.Object.DestroyImmediate(image);
            }
        }
    }
}
