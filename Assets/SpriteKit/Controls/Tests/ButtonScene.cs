// What the control tests share: the controls' scene with its camera made one world unit a
// screen pixel (world x and y are pixel coordinates), an atlas PNG of four solid cells (one colour
// per button state, and two for layers), push buttons of those cells, SDL mouse events in window
// points as the shell gets them, a script whose method a click calls, and the drawn colour at a
// pixel read back from the frame.
using System;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using SpriteKitTests;

namespace SpriteKitControlsTests
{
    // The method a button's click calls by name, with the clock of each call.
    public class ClickTarget : MonoBehaviour
    {
        public readonly List<double> calls = new List<double>();
        public void Clicked() { calls.Add(Native.DelayedCallClock()); }
    }

    public sealed class ButtonScene
    {
        public const int kCell = 16, kCells = 6;
        // Normal, over, active, disabled, then the layers' two cells.
        public static readonly byte[][] kColours = {
            new byte[] { 200, 40, 40, 255 }, new byte[] { 40, 200, 40, 255 }, new byte[] { 40, 40, 200, 255 },
            new byte[] { 120, 120, 120, 255 }, new byte[] { 230, 200, 20, 255 }, new byte[] { 20, 200, 220, 255 } };
        public const int kMouseDown = 0, kMouseUp = 1, kMouseMove = 2;

        public readonly ControlsScene scene = new ControlsScene();
        public readonly Material material;
        public readonly Rect[] cells = new Rect[kCells];

        public Stage stage { get { return scene.stage; } }
        public Camera camera { get { return scene.camera; } }

        public ButtonScene(PointerInputMode mode)
        {
            Camera c = scene.camera;
            c.transform.position = new Vector3(Screen.width / 2f, Screen.height / 2f, -10f);
            c.orthographicSize = Screen.height / 2f;
            c.ResetAspect();
            scene.Manager(mode);
            scene.manager.logNonUIHits = false;
            // The mouse stays where an earlier test left it: away from every control here.
            Mouse(kMouseMove, new Vector2(2f, 2f), false);
            material = Atlas(stage);
            // Inside each cell, clear of its edges, so that point sampling takes the cell's colour.
            for (int k = 0; k < kCells; ++k)
                cells[k] = new Rect((k * kCell + 4f) / (kCell * kCells), 4f / kCell, 8f / (kCell * kCells), 8f / kCell);
        }

        static Material Atlas(Stage stage)
        {
            int width = kCell * kCells;
            byte[] rgba = new byte[width * kCell * 4];
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < width; ++x)
                    Array.Copy(kColours[x / kCell], 0, rgba, (y * width + x) * 4, 4);
            byte[] png = Native.EncodeTestPNG(rgba, width, kCell);
            Assert.True(png != null, "the atlas PNG was written");
            Texture2D atlas = stage.Keep(new Texture2D(2, 2));
            Assert.True(atlas.LoadImage(png), "LoadImage takes the atlas");
            atlas.filterMode = SpriteHarness.kPointFilter;
            atlas.wrapMode = SpriteHarness.kClampWrap;
            return stage.Keep(SpriteHarness.SpriteMaterial(atlas));
        }

        public static StateSpriteAnim Anim(string name, Rect cell)
        {
            StateSpriteAnim anim = new StateSpriteAnim(name);
            anim.frameSourceIds = new string[1];
            anim.EnsureFrames();
            anim.frames[0].texRect = cell;
            return anim;
        }

        // A button of the state cells, centred at the pixel, made before its first frame.
        public T Button<T>(string name, Vector2 centre, float width, float height) where T : UIPushButton
        {
            return Button<T>(name, centre, width, height, cells, material);
        }

        // The same with the four states' cells of another atlas.
        public T Button<T>(string name, Vector2 centre, float width, float height, Rect[] stateCells, Material atlas) where T : UIPushButton
        {
            GameObject holder = stage.Made(name);
            holder.transform.position = new Vector3(centre.x, centre.y, 0f);
            holder.SetActive(false);
            T button = holder.AddComponent(typeof(T)) as T;
            Assert.True(button != null, "the button is added");
            string[] names = UIControlNames.ButtonStateNames();
            for (int s = 0; s < 4; ++s)
                button.stateAnims[s] = Anim(names[s], stateCells[s]);
            button.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
            button.renderCamera = camera;
            holder.SetActive(true);
            button.Setup(width, height, atlas);
            return button;
        }

        public UIPushButton Button(string name, Vector2 centre, float width, float height)
        {
            return Button<UIPushButton>(name, centre, width, height);
        }

        // A layer sprite with animations of these names showing these cells.
        public PlainStateSprite Layer(string name, Vector2 centre, float size, string[] names, int[] cellOf)
        {
            GameObject holder = stage.Made(name);
            holder.transform.position = new Vector3(centre.x, centre.y, 0f);
            holder.SetActive(false);
            PlainStateSprite layer = holder.AddComponent(typeof(PlainStateSprite)) as PlainStateSprite;
            layer.states = new StateSpriteAnim[names.Length];
            for (int i = 0; i < names.Length; ++i)
                layer.states[i] = Anim(names[i], cells[cellOf[i]]);
            layer.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
            layer.renderCamera = camera;
            holder.SetActive(true);
            layer.Setup(size, size, material);
            return layer;
        }

        // A screen pixel as the window point the shell gets for it.
        public static Vector2 Window(Vector2 pixel)
        {
            return new Vector2(pixel.x / Screen.width * ControlsScene.kViewWidth, (1f - pixel.y / Screen.height) * ControlsScene.kViewHeight);
        }

        // Where the shell puts a mouse pushed at this pixel: SDL carries whole window points, which
        // the shell scales back to screen pixels.
        public static Vector2 ShellPixel(Vector2 pixel)
        {
            Vector2 w = Window(pixel);
            float x = (int)w.x, y = (int)w.y;
            return new Vector2(x / ControlsScene.kViewWidth * Screen.width, (1f - y / ControlsScene.kViewHeight) * Screen.height);
        }

        public static void Mouse(int kind, Vector2 pixel, bool held)
        {
            Vector2 w = Window(pixel);
            Native.PushSDLMouse(kind, w.x, w.y, held);
            Native.RouteSDLEvents();
        }

        public static byte[] PixelAt(Vector2 pixel)
        {
            int width, height;
            byte[] frame = Native.ReadLastFrame(out width, out height);
            Assert.True(frame != null, "a frame was read back");
            int x = (int)pixel.x, y = (int)pixel.y;
            int at = (y * width + x) * 4;
            return new byte[] { frame[at], frame[at + 1], frame[at + 2], frame[at + 3] };
        }

        // Which of the cells' colours the pixel shows (-1: none of them).
        public static int ColourAt(Vector2 pixel)
        {
            byte[] p = PixelAt(pixel);
            for (int k = 0; k < kCells; ++k)
            {
                bool same = true;
                for (int c = 0; c < 3; ++c)
                    same &= Math.Abs(p[c] - kColours[k][c]) <= 1;
                if (same)
                    return k;
            }
            return -1;
        }

        public static string Describe(Vector2 pixel)
        {
            byte[] p = PixelAt(pixel);
            return p[0] + " " + p[1] + " " + p[2];
        }

        public static AudioSource Sound(GameObject owner, string name)
        {
            GameObject holder = new GameObject(name);
            holder.transform.parent = owner.transform;
            AudioSource source = holder.AddComponent(typeof(AudioSource)) as AudioSource;
            source.clip = AudioClip.Create(name, 44100, 1, 44100, false, false);
            return source;
        }

        public void Discard()
        {
            scene.Discard();
        }
    }
}
