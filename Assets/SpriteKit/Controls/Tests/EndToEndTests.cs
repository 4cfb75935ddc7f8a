// End to end in the host: two UI cameras, three recording objects and a script's pointer
// listener; an SDL mouse press, drag and release and two SDL fingers through the shell's router
// and the touch table (the left button is the table's first finger); the listener's records and
// the objects' logs against what the cameras' matrices give.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitControlsTests
{
    // A script's listener, registered while it is enabled, as game scripts do.
    public class ListeningScript : MonoBehaviour
    {
        public readonly List<string> heard = new List<string>();
        PointerListener listener;

        public void OnEnable()
        {
            listener = Heard;
            UIManager.Instance.AddPointerListener(listener);
        }

        public void OnDisable()
        {
            if (UIManager.Exists)
                UIManager.Instance.RemovePointerListener(listener);
        }

        void Heard(POINTER_INFO p)
        {
            heard.Add(Describe(p.hitCamera, p.pointerEvent, p.position));
        }

        public static string Describe(Camera camera, PointerEvent e, Vector3 position)
        {
            return camera.name + " " + e + " " + position.x.ToString("F2", System.Globalization.CultureInfo.InvariantCulture) + "," +
                   position.y.ToString("F2", System.Globalization.CultureInfo.InvariantCulture);
        }
    }

    public static class EndToEndTests
    {
        // The window point of a world point seen through a camera, and the screen pixel the shell
        // makes of a window point.
        static Vector3 WindowPoint(Camera camera, Vector3 world)
        {
            Vector3 pixel = ControlsScene.Pixel(camera, world);
            return new Vector3(pixel.x / Screen.width * ControlsScene.kViewWidth, (1f - pixel.y / Screen.height) * ControlsScene.kViewHeight, 0f);
        }

        static Vector3 ScreenOf(Vector3 window)
        {
            return new Vector3(window.x / ControlsScene.kViewWidth * Screen.width, (1f - window.y / ControlsScene.kViewHeight) * Screen.height, 0f);
        }

        static Vector3 Whole(Vector3 window)
        {
            return new Vector3(Mathf.FloorToInt(window.x), Mathf.FloorToInt(window.y), 0f);
        }

        [CorvaTest]
        public static IEnumerator MouseAndFingersThroughTheShell()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                Camera second = scene.MakeCamera("Second Camera", new Vector3(100f, 0f, -10f));
                scene.Manager(PointerInputMode.TouchOnly, scene.camera, second);
                scene.Box("A", new Vector3(-2f, 0f, 0f), 2f);
                scene.Box("B", new Vector3(2f, 0f, 0f), 2f);
                scene.Box("C", new Vector3(100f, 3f, 0f), 2f);
                ListeningScript script = scene.stage.Made("Listener").AddComponent(typeof(ListeningScript)) as ListeningScript;
                yield return null;
                script.heard.Clear();
                Camera first = scene.camera;

                // The mouse: whole window points, as SDL gives them.
                Vector3 a = Whole(WindowPoint(first, new Vector3(-2f, 0f, 0f)));
                Vector3 b = Whole(WindowPoint(first, new Vector3(2f, 0f, 0f)));
                Native.PushSDLMouse(0, a.x, a.y, true);
                Native.RouteSDLEvents();
                yield return null;
                Native.PushSDLMouse(2, b.x, b.y, true);
                Native.RouteSDLEvents();
                yield return null;
                Native.PushSDLMouse(1, b.x, b.y, false);
                Native.RouteSDLEvents();
                yield return null;
                ControlsScene.Expect("A Down, A DownMove, A UpElsewhere, B Up", "the mouse's press, drag and release");
                List<string> expected = new List<string>
                {
                    ListeningScript.Describe(first, PointerEvent.Down, ScreenOf(a)),
                    ListeningScript.Describe(first, PointerEvent.DownMove, ScreenOf(b)),
                    ListeningScript.Describe(first, PointerEvent.Up, ScreenOf(b)),
                };
                Assert.Equal(string.Join("; ", expected.ToArray()), string.Join("; ", script.heard.ToArray()), "the listener's records");
                script.heard.Clear();
                yield return null;
                script.heard.Clear();

                // Two fingers: the first where only the second camera sees UI (C), the second on A.
                Vector3 c = WindowPoint(second, new Vector3(100f, 3f, 0f));
                Vector3 onA = WindowPoint(first, new Vector3(-2f, 0.5f, 0f));
                Native.PushSDLFinger(0, 11, c.x, c.y);
                Native.PushSDLFinger(0, 12, onA.x, onA.y);
                Native.RouteSDLEvents();
                yield return null;
                ControlsScene.Expect("C Down, A Down", "each finger's object");
                expected = new List<string>
                {
                    ListeningScript.Describe(first, PointerEvent.Down, ScreenOf(c)),
                    ListeningScript.Describe(second, PointerEvent.Down, ScreenOf(c)),
                    ListeningScript.Describe(first, PointerEvent.Down, ScreenOf(onA)),
                };
                Assert.Equal(string.Join("; ", expected.ToArray()), string.Join("; ", script.heard.ToArray()),
                             "the first finger through both cameras, the second through the first only");
                script.heard.Clear();
                Native.PushSDLFinger(2, 11, c.x, c.y);
                Native.PushSDLFinger(2, 12, onA.x, onA.y);
                Native.RouteSDLEvents();
                yield return null;
                ControlsScene.Expect("C Click, A Click", "two taps");
                script.heard.Clear();
                script.enabled = false;
                Native.PushSDLFinger(0, 13, onA.x, onA.y);
                Native.RouteSDLEvents();
                yield return null;
                ControlsScene.Expect("A Down", "the finger still reaches A");
                Assert.Equal(0, script.heard.Count, "a disabled script's listener is removed");
                Native.PushSDLFinger(2, 13, onA.x, onA.y);
                Native.RouteSDLEvents();
                yield return null;
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
