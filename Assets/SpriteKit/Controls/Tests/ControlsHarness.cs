// What the controls' tests share: a stage with an orthographic camera looking along +z, recording
// UI objects on box colliders, a manager in the chosen mode, and the mouse and fingers set as the
// shell sets them (the mouse in screen pixels, fingers in the touch view's window points,
// converted back to pixels as the shell does).
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using SpriteKitTests;

namespace SpriteKitControlsTests
{
    // The editor's paths of the manager, for the tests that take them.
    public class EditorUIManager : UIManager
    {
        protected override bool RunsInEditor { get { return true; } }
    }

    public sealed class ControlsScene
    {
        public const int kMouseButton0 = 323;
        // The touch view of the test host, in window points.
        public const float kViewWidth = 320f, kViewHeight = 480f;

        public readonly Stage stage = new Stage();
        public Camera camera;
        public UIManager manager;

        public ControlsScene()
        {
            RecordingControl.Log.Clear();
            RecordingControl.Records.Clear();
            Native.ClearTouches();
            Native.SetKeyState(kMouseButton0, false);
            camera = MakeCamera("UI Camera", new Vector3(0f, 0f, -10f));
        }

        public Camera MakeCamera(string name, Vector3 position)
        {
            Camera made = stage.Camera(name, position, 5f);
            return made;
        }

        // A manager in the mode, hitting through the cameras in order; registered at once.
        public UIManager Manager(PointerInputMode mode, params Camera[] cameras)
        {
            return Manager<UIManager>(mode, cameras);
        }

        public T Manager<T>(PointerInputMode mode, params Camera[] cameras) where T : UIManager
        {
            GameObject holder = stage.Made("UI Manager");
            T made = holder.AddComponent(typeof(T)) as T;
            Assert.True(made != null, "the manager is added");
            made.inputMode = mode;
            Camera[] list = cameras.Length == 0 ? new[] { camera } : cameras;
            made.cameraEntries = new UICameraEntry[list.Length];
            for (int i = 0; i < list.Length; ++i)
            {
                made.cameraEntries[i] = new UICameraEntry();
                made.cameraEntries[i].entryCamera = list[i];
            }
            made.logNonUIHits = false;
            manager = made;
            Assert.True(UIManager.Instance == made, "the scene's manager is registered");
            return made;
        }

        public RecordingControl Box(string name, Vector3 position, float size)
        {
            GameObject holder = stage.Made(name);
            holder.transform.position = position;
            BoxCollider box = holder.AddComponent(typeof(BoxCollider)) as BoxCollider;
            box.size = new Vector3(size, size, 0.2f);
            return holder.AddComponent(typeof(RecordingControl)) as RecordingControl;
        }

        public GameObject PlainBox(string name, Vector3 position, float size)
        {
            GameObject holder = stage.Made(name);
            holder.transform.position = position;
            BoxCollider box = holder.AddComponent(typeof(BoxCollider)) as BoxCollider;
            box.size = new Vector3(size, size, 0.2f);
            return holder;
        }

        public Vector3 Pixel(Vector3 world)
        {
            return Pixel(camera, world);
        }

        public static Vector3 Pixel(Camera through, Vector3 world)
        {
            Vector3 p = through.WorldToScreenPoint(world);
            return new Vector3(p.x, p.y, 0f);
        }

        public static void Mouse(Vector3 pixel, bool held)
        {
            Native.SetMousePosition(pixel.x, pixel.y);
            Native.SetKeyState(kMouseButton0, held);
        }

        // A finger's event at a screen pixel, handed over in window points.
        public static void Finger(int identity, int phase, Vector3 pixel)
        {
            float x = pixel.x / Screen.width * kViewWidth;
            float y = (1f - pixel.y / Screen.height) * kViewHeight;
            Native.TouchEvent(identity, phase, x, y, 1);
        }

        public static string Logged()
        {
            return string.Join(", ", RecordingControl.Log.ToArray());
        }

        public static void Expect(string expected, string what)
        {
            Assert.Equal(expected, Logged(), what);
            RecordingControl.Log.Clear();
            RecordingControl.Records.Clear();
        }

        public void Discard()
        {
            Native.ClearTouches();
            Native.SetKeyState(kMouseButton0, false);
            stage.Discard();
            RecordingControl.Log.Clear();
            RecordingControl.Records.Clear();
        }
    }
}
