// A GUI repaint of 100 buttons, each a nine-sliced background and a label, from a C# GUI method
// (its layout and repaint passes through the GUI manager, as the frame loop sends them), against
// the same 100 background quads and label meshes drawn by a plain C++ loop, both up to glFinish,
// in one run; and the same 100 buttons with a style that draws nothing, so that only the dispatch is
// timed (the scripts' passes, the controls' IDs and state, the style's selection), no device draw.
// Goals: within 1.5x the C++ loop; under 3 microseconds of dispatch per control.
using System;
using System.Collections;
using CorvaEngine;

namespace CorvaTests.Benchmarks
{
    public class HundredButtons : MonoBehaviour
    {
        public const int kCount = 100;
        public static readonly Rect[] Areas = new Rect[kCount];
        public static readonly string[] Labels = new string[kCount];
        public GUIStyle style;
        public GUIStyle drawsNothing;

        static HundredButtons()
        {
            for (int i = 0; i < kCount; ++i)
            {
                Areas[i] = new Rect(10 + (i % 10) * 70, 10 + (i / 10) * 40, 64, 32);
                Labels[i] = "Button " + i;
            }
        }

        void OnGUI()
        {
            if (drawsNothing != null)
                for (int i = 0; i < kCount; ++i)
                    GUI.Button(Areas[i], GUIContent.none, drawsNothing);
            else
                for (int i = 0; i < kCount; ++i)
                    GUI.Button(Areas[i], Labels[i], style);
        }
    }

    public static class GUIRepaintBenchmark
    {
        const int kRounds = 200;
        const double kGoal = 1.5;
        const double kDispatchGoalUs = 3.0;

        // A 12 x 12 texture of graded cells, a background a style nine-slices.
        internal static Texture2D Cells()
        {
            Texture2D cells = new Texture2D(12, 12);
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 12; ++x)
                    cells.SetPixel(x, y, new Color(x / 12f, y / 12f, 0.5f, 1f));
            cells.Apply();
            return cells;
        }

        [CorvaTest]
        public static IEnumerator AHundredButtonsAgainstTheirQuadsAndMeshesInAPlainLoop()
        {
            Texture2D cells = Cells();
            GameObject owner = new GameObject("Buttons");
            owner.AddComponent(typeof(HundredButtons));
            HundredButtons buttons = owner.GetComponent<HundredButtons>();
            buttons.style = new GUIStyle();
            buttons.style.normal.background = cells;
            buttons.style.normal.textColor = Color.white;
            buttons.style.border = new RectOffset(4, 4, 4, 4);
            buttons.style.padding = new RectOffset(4, 4, 4, 4);
            float[] rects = new float[4 * HundredButtons.kCount];
            for (int i = 0; i < HundredButtons.kCount; ++i)
            {
                Rect r = HundredButtons.Areas[i];
                rects[4 * i] = r.x; rects[4 * i + 1] = r.y; rects[4 * i + 2] = r.width; rects[4 * i + 3] = r.height;
            }
            try
            {
                // Two frames lay the labels out into the text-mesh cache.
                yield return 2;
                double gui = Native.TimeGUIRepaints(kRounds);
                double loop = Native.TimeGUIQuads(buttons.style, rects, HundredButtons.Labels, kRounds);
                Assert.True(gui > 0 && loop > 0, "both measured: " + gui + " " + loop);
                double guiUs = gui * 1e6, loopUs = loop * 1e6;
                Figures.Report("GUI repaint of " + HundredButtons.kCount + " buttons, microseconds, best of " + kRounds + " rounds:");
                Figures.Report("  C# GUI method through the GUI manager " + Figures.Format(guiUs) + ", C++ loop of the same quads and meshes " +
                               Figures.Format(loopUs) + ": " + Figures.Format(guiUs / loopUs) + "x; " +
                               Figures.Format((guiUs - loopUs) / HundredButtons.kCount) + " us of dispatch per control");
                Figures.Goal(guiUs <= kGoal * loopUs, "the C# repaint within " + kGoal + "x the C++ loop");
                buttons.drawsNothing = new GUIStyle();
                yield return 1;
                double dispatchUs = Native.TimeGUIRepaints(kRounds) * 1e6 / HundredButtons.kCount;
                Figures.Report("  the same buttons drawing nothing: " + Figures.Format(dispatchUs) + " us of dispatch per control");
                Figures.Goal(dispatchUs < kDispatchGoalUs, "under " + kDispatchGoalUs + " us of dispatch per control");
                Figures.FailOnMissedGoals();
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(owner);
                CorvaEngine.Object.DestroyImmediate(cells);
            }
        }
    }
}
