// One script's automatic layout end to end in real passes: a window laid out by the layout holding a
// scroll view (with a selection grid drawn over a cell the layout reserved) and a column of a label,
// two buttons, a toggle and a flexible space, every style of a fixed size from the script's skin.
// The repaint's style draws (screen rectangles, texts, look flags, in order) against a list worked
// by hand from the layout's rules, written out step by step below.
using System;
using System.Collections;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class GUILayoutEndToEndTests
    {
        public class LaidOutWindow : MonoBehaviour
        {
            public GUISkin skin;
            public Rect rect = new Rect(20, 30, 240, 300);
            Vector2 m_Scroll;
            int m_Cell;
            bool m_On;

            void OnGUI()
            {
                GUI.skin = skin;
                rect = GUILayout.Window(1, rect, Contents, "");
            }

            void Contents(int id)
            {
                m_Scroll = GUILayout.BeginScrollView(m_Scroll, false, false, skin.horizontalScrollbar, skin.verticalScrollbar, GUIStyle.none,
                                                     GUILayout.Height(100));
                GUILayout.Label("", GUILayout.Width(200), GUILayout.Height(90));
                m_Cell = GUI.SelectionGrid(new Rect(0, 0, 200, 90), m_Cell, new[] { "a", "b", "c", "d" }, 2, new GUIStyle());
                GUILayout.EndScrollView();
                GUILayout.BeginVertical();
                GUILayout.Label("title");
                GUILayout.Button("one");
                m_On = GUILayout.Toggle(m_On, "toggle");
                GUILayout.FlexibleSpace();
                GUILayout.Button("two");
                GUILayout.EndVertical();
                GUI.DragWindow(new Rect(0, 0, 10000, 20));
            }
        }

        [CorvaTest]
        public static IEnumerator TheWindowsDrawListIsTheOneWorkedByHand()
        {
            Native.ClearTouches();
            GUISkin skin = new GUISkin();
            skin.label = GUILayoutPassTests.Fixed(100, 20, 0);
            skin.button = GUILayoutPassTests.Fixed(80, 30, 2);
            skin.toggle = GUILayoutPassTests.Fixed(60, 20, 2);
            GUIStyle hBar = new GUIStyle(), vBar = new GUIStyle();
            hBar.fixedHeight = 10;
            vBar.fixedWidth = 10;
            skin.horizontalScrollbar = hBar;
            skin.verticalScrollbar = vBar;
            GUIStyle frame = new GUIStyle();
            frame.padding = new RectOffset(5, 5, 20, 5);
            frame.stretchWidth = false;
            skin.window = frame;
            GameObject owner = new GameObject("LaidOutWindow");
            LaidOutWindow script = owner.AddComponent(typeof(LaidOutWindow)) as LaidOutWindow;
            script.skin = skin;
            try
            {
                // The pointer far from the window: nothing hovers.
                Native.SetMousePosition(Screen.width - 1, 1);
                yield return 1;
                Native.BeginStyleDrawCapture();
                yield return 1;
                string draws = Native.TakeStyleDraws();
                // The window's root takes its rectangle (240 x 300 fixed by its options) at (20, 30),
                // with its style's padding 5, 5, 20, 5; its children are placed from its origin.
                // Widths: the scroll view measures its content (200) freely and reports 32..200; the
                // column is its widest child, 100; both stretch and get 240 - 5 - 5 = 230 at x 5.
                // In the view the label cell keeps its 200; in the column the label 100 at 5, the
                // buttons and the toggle (margin 2) at 7.
                // Heights: the view is fixed at 100 by its option; the column sums 20, then 2 + 30,
                // 2 + 20, the space, 2 + 30 = 106, and stretches by the space's 10000. The root
                // places them from 20 in 300 - 20 - 5 = 275: the view at 20 (100 high), the column
                // at 120 with the surplus 275 - 206 = 69 all in the space: title 120, one 142,
                // toggle 174, the space 194..263, two 265.
                // The view's content (230 x 100) fits: no bars, the scroll position stays 0; the grid
                // draws its three other elements, then the selected first one on.
                string expected =
                    "20,30,240,300||0 0 0 0\n" +
                    "25,50,200,90||0 0 0 0\n" +
                    "125,50,100,45|b|0 0 0 0\n" +
                    "25,95,100,45|c|0 0 0 0\n" +
                    "125,95,100,45|d|0 0 0 0\n" +
                    "25,50,100,45|a|0 0 1 0\n" +
                    "25,150,100,20|title|0 0 0 0\n" +
                    "27,172,80,30|one|0 0 0 0\n" +
                    "27,204,60,20|toggle|0 0 0 0\n" +
                    "27,295,80,30|two|0 0 0 0\n";
                Assert.Equal(expected, draws);
                Assert.Equal(new Rect(20, 30, 240, 300), script.rect, "the window keeps its rectangle");
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(owner);
                CorvaEngine.Object.DestroyImmediate(skin);
            }
        }
    }
}
