// End to end in the host: a column of 1,000 list item buttons dragged by a scripted SDL finger
// through the shell's router, released and left to coast. Once it has stopped, the frame shows
// exactly the items worked out from the final scroll position, row by row; a tap then selects the
// tapped item, drawn in its active colour, and calls the list's method, which reads the item from
// LastClickedItem.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitControlsTests.Drawn
{
    // The scene's script the list calls by name.
    public class GameMenu : MonoBehaviour
    {
        public ScrollListControl list;
        public readonly List<int> picked = new List<int>();

        public void Picked()
        {
            IUIListObject item = list.LastClickedItem as IUIListObject;
            picked.Add(item == null ? -1 : item.Index);
        }
    }

    public static class ListEndToEndTests
    {
        static readonly Vector2 kCentre = new Vector2(300f, 600f);
        const float kHalf = 55f, kItem = 20f;
        const int kCount = 1000;

        // The item whose rows hold the world row, with the mover at m.
        static int Covering(float row, float m)
        {
            int i = Mathf.FloorToInt((kCentre.y + kHalf + m - row) / kItem);
            return i >= 0 && i < kCount ? i : -1;
        }

        [CorvaTest]
        public static IEnumerator AThousandGamesDraggedCoastedAndTapped()
        {
            ListScene scene = new ListScene(PointerInputMode.TouchOnly);
            try
            {
                ProbeList list = scene.Column("Games", kCentre, new Vector2(100f, 2f * kHalf), null);
                GameMenu menu = scene.stage.Made("Menu").AddComponent(typeof(GameMenu)) as GameMenu;
                menu.list = list;
                list.invokeTarget = menu;
                list.invokeMethod = "Picked";
                List<UIListItemButton> items = scene.Fill(list, kCount, kItem, 100f);
                float extent = kCount * kItem - 2f * kHalf;
                Assert.Equal(extent, list.ScrollMax, "the extent of a thousand items");
                yield return null;

                // The finger presses item 2 and drags up 10 pixels a frame for six frames.
                Vector2 at = kCentre + new Vector2(0.25f, 45f - 2f * kItem + 0.4f);
                ListScene.Finger(0, 3, at);
                yield return null;
                for (int step = 1; step <= 6; ++step)
                {
                    ListScene.Finger(1, 3, at + new Vector2(0f, 10f * step));
                    yield return null;
                }
                Assert.Near(60.0 / extent, list.ScrollPosition, 1e-5, "the list followed the finger 60 pixels");
                ListScene.Finger(2, 3, at + new Vector2(0f, 60f));
                yield return null;
                float released = list.ScrollPosition;
                int frames = 0;
                while (list.Scrolling && frames < 600)
                {
                    yield return null;
                    ++frames;
                }
                Assert.True(!list.Scrolling && frames < 600, "the coast ends");
                Assert.True(list.ScrollPosition > released + 1e-5f, "the list coasted on after the release: " + released + " to " + list.ScrollPosition);
                Assert.True(list.SelectedItem == null, "a drag selects nothing");
                yield return null;

                // What the final position shows: the mover at position x extent, each row of the
                // window the colour of the item over it, nothing outside the window.
                float m = list.ScrollPosition * extent;
                Assert.Near(m, list.Mover.transform.localPosition.y, 1e-2, "the mover");
                int shown = 0;
                for (float row = kCentre.y - kHalf + 0.5f; row < kCentre.y + kHalf; row += 1f)
                {
                    int i = Covering(row, m);
                    float top = kCentre.y + kHalf + m - kItem * i;
                    // Rows within half a pixel of an item's edge may show either.
                    if (top - row < 1f || row - (top - kItem) < 1f)
                        continue;
                    Assert.Equal(i % 30, ListScene.CellAt(new Vector2(kCentre.x, row)), "row " + row + " shows item " + i);
                    ++shown;
                }
                Assert.True(shown > 90, "most rows checked: " + shown);
                Assert.Equal(-1, ListScene.CellAt(new Vector2(kCentre.x, kCentre.y + kHalf + 2f)), "nothing above the window");
                Assert.Equal(-1, ListScene.CellAt(new Vector2(kCentre.x, kCentre.y - kHalf - 2f)), "nothing below it");
                int first = Covering(kCentre.y + kHalf - 0.01f, m), last = Covering(kCentre.y - kHalf + 0.01f, m);
                for (int i = 0; i < kCount; ++i)
                    if (i < first - 1 || i > last + 1)
                        Assert.False(items[i].gameObject.activeSelf, "item " + i + " outside the window is inactive");

                // A tap in the middle of the item over the window's centre.
                int tapped = Covering(kCentre.y, m);
                float middle = kCentre.y + kHalf + m - kItem * tapped - kItem / 2f;
                Vector2 tap = new Vector2(kCentre.x - 20.3f, middle + 0.3f);
                ListScene.Finger(0, 4, tap);
                yield return null;
                ListScene.Finger(2, 4, tap);
                yield return null;
                yield return null;
                Assert.True(ReferenceEquals(list.SelectedItem, items[tapped]), "the tapped item " + tapped + " is selected");
                Assert.Equal(tapped.ToString(), string.Join(",", menu.picked.ConvertAll(p => p.ToString()).ToArray()),
                             "the list's method ran once and read the tapped item from LastClickedItem");
                Assert.Equal(ListScene.kActiveCell, ListScene.CellAt(new Vector2(kCentre.x, middle)), "drawn in its active colour");
                Assert.Equal((tapped + 1) % 30, ListScene.CellAt(new Vector2(kCentre.x, middle - kItem)), "its neighbour is not");
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
