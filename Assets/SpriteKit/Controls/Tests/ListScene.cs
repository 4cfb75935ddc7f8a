// What the scroll list's tests share: the controls' scene with its camera one world unit a screen
// pixel (ButtonScene), an atlas of 32 solid cells (one colour per item, cell 30 the active look,
// cell 31 the disabled one), list item buttons of those cells, lists made inactive and woken with
// their settings, a probe that reads the list's run-time state, SDL fingers and the wheel in
// window points, and the item colour drawn at a pixel.
using System;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using SpriteKitTests;

namespace SpriteKitControlsTests
{
    // The list with its run-time state readable.
    public class ProbeList : ScrollListControl
    {
        public float Delta { get { return scrollDelta; } set { scrollDelta = value; } }
        public float Smoothed { get { return smoothedDelta; } }
        public bool Scrolling { get { return isScrolling; } }
        public bool AutoScrolling { get { return autoScrolling; } }
        public bool NoTouch { get { return noTouch; } }
        public float Overscroll { get { return overscrollAllowance; } }
        public GameObject Mover { get { return mover; } }
        public Vector2 Viewable { get { return viewableAreaActual; } }
        public Rect3D Window { get { return clippingRect; } }
        public int Tweens { get { return itemTweens.Count; } }
        public int Pending { get { return pendingItems.Count; } }
        public int Queued { get { return itemsToDelete.Count; } }
        public float AutoDuration { get { return autoScrollDuration; } }
        public float AutoTarget { get { return autoScrollTarget; } }
        public List<IUIListObject> Visible { get { return visibleItems; } }

        // A release after a drag whose sampled speed was this much a frame.
        public void ReleaseWithSpeed(float speed)
        {
            noTouch = false;
            dragged = true;
            isScrolling = true;
            smoothedDelta = speed;
            PointerReleased();
        }

        public void SnapNow() { Snap(); }
        // A pointer holds the list (as a drag step leaves it).
        public void Hold() { noTouch = false; }
        public void Apply(float p) { ApplyScrollPosition(p); }
    }

    public sealed class ListScene
    {
        public const int kCell = 8, kCells = 32, kActiveCell = 30, kDisabledCell = 31;
        public readonly ButtonScene buttons;
        public readonly Material material;
        public readonly Rect[] cells = new Rect[kCells];

        public Stage stage { get { return buttons.stage; } }
        public Camera camera { get { return buttons.camera; } }
        public UIManager manager { get { return buttons.scene.manager; } }

        // Distinct colours, far enough apart to tell each from the others after rounding.
        public static byte[] ColourOf(int cell)
        {
            if (cell == kActiveCell)
                return new byte[] { 250, 250, 250, 255 };
            if (cell == kDisabledCell)
                return new byte[] { 90, 90, 90, 255 };
            return new byte[] { (byte)(16 + 7 * cell), (byte)(230 - 6 * cell), (byte)(40 + 50 * (cell % 4)), 255 };
        }

        public ListScene(PointerInputMode mode)
        {
            buttons = new ButtonScene(mode);
            int width = kCell * kCells;
            Texture2D atlas = stage.Keep(new Texture2D(width, kCell, TextureFormat.RGBA32, false));
            Color[] texels = new Color[width * kCell];
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < width; ++x)
                {
                    byte[] c = ColourOf(x / kCell);
                    texels[y * width + x] = new Color(c[0] / 255f, c[1] / 255f, c[2] / 255f, 1f);
                }
            atlas.SetPixels(texels);
            atlas.Apply();
            atlas.filterMode = SpriteHarness.kPointFilter;
            atlas.wrapMode = SpriteHarness.kClampWrap;
            material = stage.Keep(SpriteHarness.SpriteMaterial(atlas));
            for (int k = 0; k < kCells; ++k)
                cells[k] = new Rect((k * kCell + 2f) / width, 2f / kCell, 4f / width, 4f / kCell);
        }

        // A list at the pixel, woken with the settings `configure` gives it.
        public T List<T>(string name, Vector2 centre, Vector2 viewable, Action<T> configure) where T : ScrollListControl
        {
            GameObject holder = stage.Made(name);
            holder.transform.position = new Vector3(centre.x, centre.y, 0f);
            holder.SetActive(false);
            T list = holder.AddComponent(typeof(T)) as T;
            Assert.True(list != null, "the list is added");
            list.viewableArea = viewable;
            list.renderCamera = camera;
            if (configure != null)
                configure(list);
            holder.SetActive(true);
            return list;
        }

        public ProbeList Column(string name, Vector2 centre, Vector2 viewable, Action<ProbeList> configure)
        {
            return List<ProbeList>(name, centre, viewable, l =>
            {
                l.orientation = ScrollOrientation.Vertical;
                if (configure != null)
                    configure(l);
            });
        }

        // An item button of cell `cell`, centred on its origin, made before its first frame.
        public T Item<T>(string name, float width, float height, int cell) where T : UIListItemButton
        {
            return buttons.Button<T>(name, Vector2.zero, width, height, new[] { cells[cell], cells[cell], cells[kActiveCell], cells[kDisabledCell] }, material);
        }

        public UIListItemButton Item(string name, float width, float height, int cell)
        {
            return Item<UIListItemButton>(name, width, height, cell);
        }

        // count items of `length` along the list (and `across` wide) of cells 0, 1, 2, ...
        public List<UIListItemButton> Fill(ScrollListControl list, int count, float length, float across)
        {
            List<UIListItemButton> made = new List<UIListItemButton>();
            bool vertical = list.orientation == ScrollOrientation.Vertical;
            for (int i = 0; i < count; ++i)
            {
                UIListItemButton item = vertical ? Item("Item " + i, across, length, i % 30) : Item("Item " + i, length, across, i % 30);
                list.AddItem(item);
                made.Add(item);
            }
            return made;
        }

        // A knob slider 100 x 20 at the pixel (bar cells 0 and 1, the knob cell 2), as a scroll
        // bar; made before its first frame.
        public UIKnobSlider Slider(string name, Vector2 centre)
        {
            GameObject holder = stage.Made(name);
            holder.transform.position = new Vector3(centre.x, centre.y, 0f);
            holder.SetActive(false);
            UIKnobSlider slider = holder.AddComponent(typeof(UIKnobSlider)) as UIKnobSlider;
            int[] of = { 0, 1, 2, 2, 2 };
            for (int i = 0; i < of.Length; ++i)
                slider.stateAnims[i] = ButtonScene.Anim(slider.stateAnims[i].name, cells[of[i]]);
            slider.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
            slider.renderCamera = camera;
            slider.knobSize = new Vector2(10f, 10f);
            holder.SetActive(true);
            slider.Setup(100f, 20f, material);
            return slider;
        }

        // Which item cell's colour the pixel shows (-1: none).
        public static int CellAt(Vector2 pixel)
        {
            byte[] p = ButtonScene.PixelAt(pixel);
            for (int k = 0; k < kCells; ++k)
            {
                byte[] c = ColourOf(k);
                if (Math.Abs(p[0] - c[0]) <= 1 && Math.Abs(p[1] - c[1]) <= 1 && Math.Abs(p[2] - c[2]) <= 1)
                    return k;
            }
            return -1;
        }

        // A finger's event (0 down, 1 moved, 2 up) at a screen pixel, in the touch view's window
        // points (fractional, as SDL gives them), routed through the shell.
        public static void Finger(int phase, int finger, Vector2 pixel)
        {
            Vector2 w = ButtonScene.Window(pixel);
            Native.PushSDLFinger(phase, finger, w.x, w.y);
            Native.RouteSDLEvents();
        }

        // The wheel's notches (positive: away from the user) with the mouse at the pixel.
        public static void Wheel(Vector2 pixel, float notches)
        {
            Vector2 w = ButtonScene.Window(pixel);
            Native.PushSDLMouse(ButtonScene.kMouseMove, w.x, w.y, false);
            Native.PushSDLMouse(3, w.x, notches, false);
            Native.RouteSDLEvents();
        }

        public void Discard()
        {
            ButtonScene.Mouse(ButtonScene.kMouseMove, new Vector2(2f, 2f), false);
            buttons.Discard();
        }
    }
}
