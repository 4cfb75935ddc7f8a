// The mouse modes through the shell: SDL's mouse events handed to the shell's input router, the
// left button as the touch table's finger that simulates the mouse, a hovering mouse and the
// wheel through the input manager.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitControlsTests
{
    public static class ShellMouseTests
    {
        // A screen pixel as a window point of the touch view.
        static Vector3 Point(Vector3 pixel)
        {
            return new Vector3(pixel.x / Screen.width * ControlsScene.kViewWidth,
                               (1f - pixel.y / Screen.height) * ControlsScene.kViewHeight, 0f);
        }

        static void Send(int kind, Vector3 point, bool held)
        {
            Native.PushSDLMouse(kind, point.x, point.y, held);
            Native.RouteSDLEvents();
        }

        [CorvaTest]
        public static IEnumerator HoverWheelAndPressThroughTheShell()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                scene.Manager(PointerInputMode.MouseOnly);
                scene.Box("A", new Vector3(-2f, 0f, 0f), 2f);
                scene.Box("B", new Vector3(2f, 0f, 0f), 2f);
                Vector3 a = Point(scene.Pixel(new Vector3(-2f, 0f, 0f)));
                Vector3 b = Point(scene.Pixel(new Vector3(2f, 0f, 0f)));
                Send(2, a, false);
                yield return null;
                ControlsScene.Expect("A Hover", "a mouse moving without the button hovers");
                Send(3, a, false);
                yield return null;
                Assert.True(RecordingControl.Records.Count == 1 && RecordingControl.Records[0].movement.z > 0f,
                            "the wheel's turn is the movement's z: " + ControlsScene.Logged());
                RecordingControl.Log.Clear();
                RecordingControl.Records.Clear();
                yield return null;
                Assert.Equal(0f, RecordingControl.Records[0].movement.z, "one frame's turn");
                RecordingControl.Log.Clear();
                RecordingControl.Records.Clear();
                Send(0, a, true);
                yield return null;
                ControlsScene.Expect("A Down", "the left button presses");
                Send(2, b, true);
                yield return null;
                ControlsScene.Expect("A DownMove", "dragged with the button");
                Send(1, b, false);
                yield return null;
                ControlsScene.Expect("A UpElsewhere, B Up", "released over B");
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
