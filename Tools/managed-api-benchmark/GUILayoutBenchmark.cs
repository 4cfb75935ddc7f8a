// A hundred GUILayout.Buttons in a vertical group, through the real GUI manager: the layout event
// with its layout pass, and a whole layout-mode frame (that, then one repaint), against the same
// hundred buttons placed by hand with GUI.Button in one repaint (a script without layout events),
// and against the layout pass alone over the tree the last layout event built, in one run; the
// bytes the managed heap grew by per frame. Goal (a guess to confirm): a layout-mode frame within
// 1.5x the hand-placed one.
using System;
using System.Collections;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.Benchmarks
{
    public class HundredLaidOutButtons : MonoBehaviour
    {
        public const int kCount = 100;
        public static readonly string[] Labels = new string[kCount];
        public GUIStyle style;
        public bool byHand;
        public Rect[] placed;

        static HundredLaidOutButtons()
        {
            for (int i = 0; i < kCount; ++i)
                Labels[i] = "Button " + i;
        }

        void OnGUI()
        {
            if (byHand)
            {
                for (int i = 0; i < kCount; ++i)
                    GUI.Button(placed[i], Labels[i], style);
                return;
            }
            GUILayout.BeginVertical();
            for (int i = 0; i < kCount; ++i)
                GUILayout.Button(Labels[i], style);
            GUILayout.EndVertical();
        }
    }

    public static class GUILayoutBenchmark
    {
        const int kRounds = 200;
        const double kGoal = 1.5;

        static Type Utility { get { return typeof(GUIStyle).Assembly.GetType("CorvaEngine.GUILayoutUtility", true); } }

        // The bytes the main thread allocated on the managed heap per frame, over a few frames.
        static long BytesPerFrame(Func<int, double> frames)
        {
            const int kFrames = 10;
            frames(1);
            long before = GC.GetAllocatedBytesForCurrentThread();
            frames(kFrames);
            return (GC.GetAllocatedBytesForCurrentThread() - before) / kFrames;
        }

        static void Use(HundredLaidOutButtons buttons, bool byHand)
        {
            buttons.byHand = byHand;
            Native.SetUsesGUILayout(buttons.GetInstanceID(), !byHand);
        }

        [CorvaTest]
        public static IEnumerator AHundredLaidOutButtonsAgainstTheSamePlacedByHand()
        {
            Texture2D cells = GUIRepaintBenchmark.Cells();
            GameObject owner = new GameObject("LaidOut");
            HundredLaidOutButtons buttons = owner.AddComponent(typeof(HundredLaidOutButtons)) as HundredLaidOutButtons;
            buttons.style = new GUIStyle();
            buttons.style.normal.background = cells;
            buttons.style.normal.textColor = Color.white;
            buttons.style.border = new RectOffset(4, 4, 4, 4);
            buttons.style.padding = new RectOffset(4, 4, 4, 4);
            buttons.style.margin = new RectOffset(2, 2, 2, 2);
            try
            {
                yield return 2;
                const BindingFlags statics = BindingFlags.Static | BindingFlags.NonPublic, instances = BindingFlags.Instance | BindingFlags.NonPublic;
                object current = Utility.GetProperty("current", statics).GetValue(null, null);
                Action pass = (Action)Delegate.CreateDelegate(typeof(Action), Utility.GetMethod("RunLayoutPass", statics));
                // The rectangles of the owner's last layout event, for the hand-placed run.
                Utility.GetMethod("SelectCache", statics).Invoke(null, new object[] { buttons.GetInstanceID(), false });
                object root = current.GetType().GetField("activeGroup", instances).GetValue(current);
                object column = ((IList)root.GetType().GetField("cells").GetValue(root))[0];
                var buttonCells = (IList)column.GetType().GetField("cells").GetValue(column);
                Rect[] placed = new Rect[HundredLaidOutButtons.kCount];
                for (int i = 0; i < placed.Length; ++i)
                    placed[i] = (Rect)buttonCells[i].GetType().GetField("rect").GetValue(buttonCells[i]);
                buttons.placed = placed;
                // The layout pass alone, over that tree.
                pass();
                double passAlone = double.MaxValue;
                for (int r = 0; r < kRounds; ++r)
                    passAlone = Math.Min(passAlone, Figures.Seconds(pass));

                double layoutEvent = double.MaxValue, layoutFrame = double.MaxValue, byHand = double.MaxValue;
                long layoutEventBytes = 0, layoutFrameBytes = 0, byHandBytes = 0;
                // Taken in turns, so that the machine's other load weighs on both alike.
                for (int turn = 0; turn < 3; ++turn)
                {
                    Use(buttons, false);
                    yield return 1;
                    layoutEvent = Math.Min(layoutEvent, Native.TimeGUILayoutEvents(kRounds));
                    layoutFrame = Math.Min(layoutFrame, Native.TimeGUIRepaints(kRounds));
                    layoutEventBytes = BytesPerFrame(Native.TimeGUILayoutEvents);
                    layoutFrameBytes = BytesPerFrame(Native.TimeGUIRepaints);
                    Use(buttons, true);
                    yield return 1;
                    byHand = Math.Min(byHand, Native.TimeGUIRepaints(kRounds));
                    byHandBytes = BytesPerFrame(Native.TimeGUIRepaints);
                }
                Assert.True(layoutEvent > 0 && layoutFrame > 0 && byHand > 0, "measured: " + layoutEvent + " " + layoutFrame + " " + byHand);

                double eventUs = layoutEvent * 1e6, frameUs = layoutFrame * 1e6, handUs = byHand * 1e6, passUs = passAlone * 1e6;
                Figures.Report("GUI layout of " + HundredLaidOutButtons.kCount + " buttons in a vertical group, microseconds, best of " + kRounds + " rounds:");
                Figures.Report("  layout event with its pass " + Figures.Format(eventUs) + " (" + layoutEventBytes + " bytes), layout pass alone " +
                               Figures.Format(passUs));
                Figures.Report("  layout-mode frame " + Figures.Format(frameUs) + " (" + layoutFrameBytes + " bytes), placed by hand in one repaint " +
                               Figures.Format(handUs) + " (" + byHandBytes + " bytes): " + Figures.Format(frameUs / handUs) + "x");
                Figures.Goal(frameUs <= kGoal * handUs, "a layout-mode frame within " + kGoal + "x the hand-placed repaint");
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
