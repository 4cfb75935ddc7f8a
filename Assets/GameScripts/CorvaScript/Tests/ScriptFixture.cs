// What the module's tests share: objects made per test and destroyed after, touches put on the
// screen the way the shell hands them over (in screen pixels, turned into the test view's window
// points; the GL host's frames close the input frame as the shell does), keys and tilt, a floor of real colliders and controllers standing on it.
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace CorvaScriptTests
{
    public static class ScriptFixture
    {
        // The managed test host's touch view, in window points.
        const float kViewWidth = 320f;
        const float kViewHeight = 480f;
        const int kCube = 3;
        // A default controller (capsule 2 high, skin 0.08) standing on y = 0 has its centre here.
        public const float kStand = 1.08f;
        public const int kBegan = 0, kMoved = 1, kStationary = 2, kEnded = 3, kCanceled = 4;

        static readonly List<Object> s_Made = new List<Object>();
        static readonly List<KeyCode> s_Held = new List<KeyCode>();

        // Everything an earlier test made removed, no touch, key or tilt left, the joysticks
        // collected again.
        public static void Fresh()
        {
            foreach (Object made in s_Made)
            {
                if (made != null)
                    Object.DestroyImmediate(made);
            }
            s_Made.Clear();
            foreach (KeyCode key in s_Held)
                Native.SetKeyState((int)key, false);
            s_Held.Clear();
            Native.ClearTouches();
            Native.FeedAcceleration(0f, 0f, 0f, 1);
            TouchJoystick.enumeratedJoysticks = false;
            TouchJoystick.joysticks = null;
        }

        public static GameObject Make(string name)
        {
            GameObject made = new GameObject(name);
            s_Made.Add(made);
            return made;
        }

        public static GameObject Make(string name, Vector3 position)
        {
            GameObject made = Make(name);
            made.transform.position = position;
            return made;
        }

        public static void Keep(Object made)
        {
            s_Made.Add(made);
        }

        // A box collider of this centre and size (a cube primitive, drawn or not).
        public static GameObject Box(string name, Vector3 centre, Vector3 size)
        {
            GameObject box = GameObject.CreatePrimitive(kCube);
            box.name = name;
            box.transform.position = centre;
            box.transform.localScale = size;
            s_Made.Add(box);
            return box;
        }

        // A wide floor whose top is y = 0.
        public static GameObject Floor()
        {
            return Box("Floor", new Vector3(0f, -0.5f, 0f), new Vector3(200f, 1f, 200f));
        }

        // A picture of fixed pixel size (scale 0) at a viewport position with this inset.
        public static GUITexture Picture(string name, Vector2 viewport, Rect inset)
        {
            GameObject made = Make(name, new Vector3(viewport.x, viewport.y, 0f));
            made.transform.localScale = new Vector3(0f, 0f, 1f);
            GUITexture picture = (GUITexture)made.AddComponent(typeof(GUITexture));
            picture.pixelInset = inset;
            return picture;
        }

        // Screen pixels (origin at the bottom left) as the view's window points.
        public static Vector2 Window(Vector2 pixel)
        {
            return new Vector2(pixel.x / Screen.width * kViewWidth, (1f - pixel.y / Screen.height) * kViewHeight);
        }

        // One finger's event at a screen pixel, seen by scripts from now on; its own tap count 1.
        public static void Touch(int finger, int phase, Vector2 pixel)
        {
            Vector2 w = Window(pixel);
            Native.TouchEvent(finger, phase, w.x, w.y, 1);
        }

        // A finger as SDL reports it (0 down, 1 moved, 2 up): the shell works out its movement since
        // the last report.
        public static void Finger(int finger, int phase, Vector2 pixel)
        {
            Vector2 w = Window(pixel);
            Native.PushSDLFinger(phase, finger, w.x, w.y);
            Native.RouteSDLEvents();
        }

        public static void Hold(KeyCode key, bool down)
        {
            Native.SetKeyState((int)key, down);
            if (down)
                s_Held.Add(key);
        }

        public static void Tilt(float x, float y, float z)
        {
            Native.FeedAcceleration(x, y, z, 1);
        }

        // A pad whose position the test sets: its own frame step does not run.
        public static TouchJoystick FixedPad(string name)
        {
            GameObject made = Make(name);
            TouchJoystick pad = (TouchJoystick)made.AddComponent(typeof(TouchJoystick));
            pad.enabled = false;
            return pad;
        }

        public static string Text(Vector3 v)
        {
            return v.x.ToString("0.0000", System.Globalization.CultureInfo.InvariantCulture) + " " +
                   v.y.ToString("0.0000", System.Globalization.CultureInfo.InvariantCulture) + " " +
                   v.z.ToString("0.0000", System.Globalization.CultureInfo.InvariantCulture);
        }
    }
}
