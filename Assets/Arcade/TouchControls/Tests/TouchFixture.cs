// What the control tests share: screen-space objects (at the origin with no scale, so that a
// texture covers its pixel inset alone), and fingers placed at screen pixels (y up) through the
// host's touch view of 320 x 480 points.
using CorvaEngine;
using CorvaTests;

namespace TouchControlTests
{
    public static class TouchFixture
    {
        const float kViewWidth = 320f;
        const float kViewHeight = 480f;

        // The factor the controls scale their pixel rectangles by on waking.
        public static float Scale
        {
            get { return GameUtils.IsSelectedDeviceOrEditor() ? GameUtils.GetDisplayScale() : 1f; }
        }

        // A portrait screen of 640 x 960 pixels and no finger down.
        public static void Begin()
        {
            Native.SetScreenSize(640, 960);
            Native.ClearTouches();
        }

        public static GameObject ScreenObject(string name)
        {
            GameObject o = new GameObject(name);
            o.transform.localScale = new Vector3(0f, 0f, 1f);
            return o;
        }

        // A stick (or pad) whose knob covers `inset` (pixels before the display scale), with a
        // companion ring below it.
        public static Joystick MakeJoystick(string name, Rect inset, bool pad, bool centre)
        {
            GameObject knob = ScreenObject(name);
            knob.AddComponent<GUITexture>().pixelInset = inset;
            GameObject ring = ScreenObject(Joystick.CompanionName);
            ring.transform.parent = knob.transform;
            ring.AddComponent<GUITexture>().pixelInset = new Rect(0f, 0f, 8f, 8f);
            Joystick stick = knob.AddComponent<Joystick>();
            stick.touchPad = pad;
            stick.centerOnTouch = centre;
            return stick;
        }

        // A finger's event at a screen pixel.
        public static void Finger(int id, int phase, float x, float y)
        {
            Native.TouchEvent(id, phase, x / Screen.width * kViewWidth, (1f - y / Screen.height) * kViewHeight, 1);
        }

        public static void Down(int id, Vector2 at) { Finger(id, 0, at.x, at.y); }
        public static void Move(int id, Vector2 at) { Finger(id, 1, at.x, at.y); }
        public static void Up(int id, Vector2 at) { Finger(id, 3, at.x, at.y); }

        public static void EndFrame()
        {
            Native.EndTouchFrame();
        }

        public static bool Near(float a, float b)
        {
            return Mathf.Abs(a - b) < 1e-4f;
        }
    }
}
