// What the multi-part controls draw, seen at the native style drawing in real passes: a slider's
// track and thumb at the geometry worked from its padding, thumb length and range (pixels per value
// = (track length - padding - thumb length) / (end - start)); a toolbar's and a grid's elements,
// the selected one last with on set, hover under a finger, every element active while the grid is
// held.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class GUIControlDrawTests
    {
        static string Repaints(ControlProbe probe)
        {
            var repaints = new List<string>();
            foreach (string entry in probe.log)
                if (entry.StartsWith("Repaint"))
                    repaints.Add(entry.Substring(entry.IndexOf('[')));
            return repaints.Count == 0 ? "no repaint" : repaints[repaints.Count - 1];
        }

        static IEnumerable<object> Settle()
        {
            Native.ClearTouches();
            GUIPassTests.Touch(1, GUIPassTests.kBegan, 700, 900);
            GUIPassTests.Touch(1, GUIPassTests.kEnded, 700, 900);
            yield return 2;
        }

        static GUIStyle Padded(int left, int right, int top, int bottom)
        {
            GUIStyle style = new GUIStyle();
            style.padding.left = left;
            style.padding.right = right;
            style.padding.top = top;
            style.padding.bottom = bottom;
            return style;
        }

        [CorvaTest]
        public static IEnumerator ASlidersTrackAndThumbAreDrawnWhereItsGeometrySays()
        {
            GUIStyle track = Padded(4, 6, 2, 3), thumb = Padded(5, 5, 5, 5);
            Rect across = new Rect(40, 30, 100, 20), down = new Rect(200, 30, 20, 100);
            // Horizontal: 8 pixels per value ((100 - 10 - 10) / 10), the thumb 10 long, inside the
            // padding: y 32, height 15. Vertical: (100 - 5 - 10) / 10 = 8.5, x 44, width 10.
            var cases = new[]
            {
                new { start = 0f, end = 10f, value = 5f, across = "84 32 10 15", down = "204 74.5 10 10" },
                new { start = 0f, end = 10f, value = 0f, across = "44 32 10 15", down = "204 32 10 10" },
                new { start = 0f, end = 10f, value = 10f, across = "124 32 10 15", down = "204 117 10 10" },
                // Outside the range: drawn clamped.
                new { start = 0f, end = 10f, value = -3f, across = "44 32 10 15", down = "204 32 10 10" },
                new { start = 0f, end = 10f, value = 15f, across = "124 32 10 15", down = "204 117 10 10" },
                // Reversed: -8 pixels per value, the thumb at (value - start) x p from the start.
                new { start = 10f, end = 0f, value = 2f, across = "108 32 10 15", down = "204 100 10 10" },
                // An empty range: the geometry divides by zero and the thumb's corner and length are
                // not finite; they reach the draw without a crash (the capture's conversion to the
                // screen reads a corner that is not finite as 0, 0).
                new { start = 3f, end = 3f, value = 3f, across = "0 0 NaN 15", down = "0 0 10 NaN" },
            };
            GameObject holder = GUIPassTests.Make<ControlProbe>("Sliders");
            ControlProbe probe = holder.GetComponent<ControlProbe>();
            var failures = new List<string>();
            ControlProbe.StartDraws();
            try
            {
                foreach (object frame in Settle()) yield return frame;
                foreach (var c in cases)
                {
                    var k = c;
                    probe.control = () =>
                    {
                        GUI.HorizontalSlider(across, k.value, k.start, k.end, track, thumb);
                        GUI.VerticalSlider(down, k.value, k.start, k.end, track, thumb);
                        return "";
                    };
                    probe.log.Clear();
                    yield return 1;
                    string want = "[40 30 100 20 '' ....] [" + k.across + " '' ....] [200 30 20 100 '' ....] [" + k.down + " '' ....]";
                    string got = Repaints(probe).Replace("-nan", "NaN").Replace("nan", "NaN");
                    if (got != want)
                        failures.Add(k.start + ".." + k.end + " at " + k.value + ": expected " + want + ", got " + got);
                }
            }
            finally
            {
                ControlProbe.StopDraws();
                GUIPassTests.DestroyNow(holder);
            }
            Assert.Equal("", string.Join("\n", failures.ToArray()));
        }

        [CorvaTest]
        public static IEnumerator GridElementsAreDrawnInOrderTheSelectedOneLast()
        {
            GUIStyle plain = new GUIStyle();
            int selected = 1;
            GameObject holder = GUIPassTests.Make<ControlProbe>("Grids");
            ControlProbe probe = holder.GetComponent<ControlProbe>();
            bool grid = false;
            probe.control = () =>
            {
                if (grid)
                    selected = GUI.SelectionGrid(new Rect(20, 40, 200, 60), selected, new[] { "a", "b", "c", "d", "e" }, 2, plain);
                else
                    selected = GUI.Toolbar(new Rect(20, 40, 300, 20), selected, new[] { "a", "b", "c" }, plain);
                return selected.ToString();
            };
            ControlProbe.StartDraws();
            try
            {
                foreach (object frame in Settle()) yield return frame;
                Assert.Equal("[20 40 100 20 'a' ....] [220 40 100 20 'c' ....] [120 40 100 20 'b' ..O.]", Repaints(probe), "at rest");
                // A finger put down below and slid onto "c": hover there, nothing held.
                GUIPassTests.Touch(1, GUIPassTests.kBegan, 270, 200);
                yield return 1;
                GUIPassTests.Touch(1, GUIPassTests.kMoved, 270, 50);
                yield return 1;
                Assert.Equal("[20 40 100 20 'a' ....] [220 40 100 20 'c' H...] [120 40 100 20 'b' ..O.]", Repaints(probe), "hover");
                GUIPassTests.Touch(1, GUIPassTests.kEnded, 270, 50);
                yield return 1;
                // Pressed on "a": the grid is held, every element active, the hover on "a".
                GUIPassTests.Touch(2, GUIPassTests.kBegan, 70, 50);
                yield return 1;
                Assert.Equal("[20 40 100 20 'a' HA..] [220 40 100 20 'c' .A..] [120 40 100 20 'b' .AO.]", Repaints(probe), "held");
                GUIPassTests.Touch(2, GUIPassTests.kEnded, 70, 50);
                yield return 1;
                Assert.Equal(0, selected, "the release picked a");
                Assert.Equal("[120 40 100 20 'b' ....] [220 40 100 20 'c' ....] [20 40 100 20 'a' ..O.]", Repaints(probe), "a drawn last now");
                // Five in two columns: three rows of 20, the fifth alone in the last row.
                grid = true;
                selected = 4;
                yield return 1;
                Assert.Equal("[20 40 100 20 'a' ....] [120 40 100 20 'b' ....] [20 60 100 20 'c' ....] [120 60 100 20 'd' ....] " +
                             "[20 80 100 20 'e' ..O.]", Repaints(probe), "grid");
            }
            finally
            {
                ControlProbe.StopDraws();
                GUIPassTests.DestroyNow(holder);
                Native.ClearTouches();
            }
        }

        // More columns than contents: one row of elements as wide as the columns make them; a null
        // element draws empty; a null contents array raises.
        [CorvaTest]
        public static IEnumerator AGridWiderThanItsContentsLaysOutOneRowAndNullElementsDrawEmpty()
        {
            GUIStyle plain = new GUIStyle();
            GameObject holder = GUIPassTests.Make<ControlProbe>("Grid");
            ControlProbe probe = holder.GetComponent<ControlProbe>();
            string raised = "nothing";
            probe.control = () =>
            {
                GUI.SelectionGrid(new Rect(20, 40, 200, 60), -1, new[] { "a", null }, 5, plain);
                GUI.SelectionGrid(new Rect(20, 120, 200, 20), 0, new[] { new GUIContent("c"), null }, 2, plain);
                try
                {
                    GUI.SelectionGrid(new Rect(20, 160, 200, 20), 0, (string[])null, 2, plain);
                }
                catch (NullReferenceException)
                {
                    raised = "NullReferenceException";
                }
                return "";
            };
            ControlProbe.StartDraws();
            try
            {
                foreach (object frame in Settle()) yield return frame;
                // 200 / 5 = 40 a column, the one row 60 high.
                Assert.Equal("[20 40 40 60 'a' ....] [60 40 40 60 '' ....] [120 120 100 20 '' ....] [20 120 100 20 'c' ..O.]", Repaints(probe));
                Assert.Equal("NullReferenceException", raised, "null contents");
            }
            finally
            {
                ControlProbe.StopDraws();
                GUIPassTests.DestroyNow(holder);
            }
        }

        // The records GUI.DrawTexture and DrawTextureWithTexCoords hand to the draw call, one table
        // over the scale modes for a square image in a 200 x 100 rectangle: screen and source
        // worked from the aspects, borders 0, the colour GUI.color as bytes, the blending material
        // or the copying one by the flag; nothing for an unknown mode, a rectangle without area or
        // no image, and nothing on the layout events.
        [CorvaTest]
        public static IEnumerator TheTextureRecordsFollowTheScaleModesColourAndBlendFlag()
        {
            Texture2D image = GUIPassTests.Solid(new Color(1, 1, 1, 1));
            Rect r = new Rect(10, 20, 200, 100);
            Color tint = new Color(1, 0.5f, 0.25f, 0.75f);
            int blend = 0, blit = 0, layoutRecords = -1;
            GameObject holder = GUIPassTests.Make<ControlProbe>("Records");
            holder.GetComponent<ControlProbe>().control = () =>
            {
                Event e = Event.current;
                if (e.type == EventType.Layout)
                    Native.BeginTextureDrawCapture();
                blend = ((Material)GuiInternals.StaticProperty(typeof(GUI), "blendMaterial")).GetInstanceID();
                blit = ((Material)GuiInternals.StaticProperty(typeof(GUI), "blitMaterial")).GetInstanceID();
                Color saved = GUI.color;
                GUI.color = tint;
                GUI.DrawTexture(r, image);
                GUI.DrawTexture(r, image, ScaleMode.ScaleAndCrop);
                GUI.DrawTexture(r, image, ScaleMode.ScaleToFit, false);
                GUI.DrawTexture(r, image, ScaleMode.ScaleToFit, true, 4f);
                GUI.DrawTexture(r, image, (ScaleMode)3);
                GUI.DrawTexture(new Rect(10, 20, 0, 100), image, ScaleMode.ScaleToFit);
                GUI.DrawTextureWithTexCoords(r, image, new Rect(0.25f, 0.5f, 0.5f, 0.25f), false);
                GUI.color = saved;
                if (e.type == EventType.Layout)
                {
                    layoutRecords = Native.TakeTextureDraws().Length;
                    Native.BeginTextureDrawCapture();
                }
                return "";
            };
            try
            {
                yield return 2;
                string records = Native.TakeTextureDraws();
                Color32 bytes = tint;
                string colour = " | colour " + bytes.r + " " + bytes.g + " " + bytes.b + " " + bytes.a + " | material ";
                string id = " | texture " + image.GetInstanceID() + " | source ";
                string expected =
                    "screen 10 20 200 100" + id + "0 0 1 1 | borders 0 0 0 0" + colour + blend + "\n" +
                    // Mode 1, image aspect 1 under the rectangle's 2: the middle half of the rows.
                    "screen 10 20 200 100" + id + "0 0.25 1 0.5 | borders 0 0 0 0" + colour + blend + "\n" +
                    // Mode 2: fitted at x + 50, 100 wide; copied.
                    "screen 60 20 100 100" + id + "0 0 1 1 | borders 0 0 0 0" + colour + blit + "\n" +
                    // Mode 2 at aspect 4 over 2: the full width, half the height, centred.
                    "screen 10 45 200 50" + id + "0 0 1 1 | borders 0 0 0 0" + colour + blend + "\n" +
                    "screen 10 20 200 100" + id + "0.25 0.5 0.5 0.25 | borders 0 0 0 0" + colour + blit + "\n";
                Assert.Equal(0, layoutRecords, "nothing drawn on a layout event");
                Assert.True(records.Length > 0 && records.Replace(expected, "") == "", "each repaint's records: " + records);
                Assert.NotEqual(blend, blit, "two materials");
            }
            finally
            {
                Native.TakeTextureDraws();
                GUIPassTests.DestroyNow(holder);
                CorvaEngine.Object.DestroyImmediate(image);
            }
        }
    }
}
