// The render-texture relay on the controls' harness: a quad mesh collider in front of
// the main camera carries the relay; a second camera, far to the side, sees a push button. A
// press and release of the mouse through SDL at the quad point of texture coordinate (0.5, 0.25)
// press and click that button, the pointer rewritten into the second camera's screen; with
// manageCamera the second camera is on while used and off after the idle delay and a frame end.
using System.Collections;
using System.Reflection;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitControlsTests
{
    public static class RelayTests
    {
        const float kQuadWidth = 200f, kQuadHeight = 100f;

        sealed class RelayScene
        {
            public ButtonScene buttons;
            public UIRenderTextureRelay relay;
            public Camera uiCamera;
            public UIPushButton button;
            public Vector2 quadPoint;
            public Vector3 uiPoint;
            public Vector3 relayedPoint;
        }

        static RelayScene Make(bool manageCamera)
        {
            RelayScene s = new RelayScene();
            s.buttons = new ButtonScene(PointerInputMode.MouseOnly);
            Vector2 centre = new Vector2(Mathf.Round(Screen.width / 2f), Mathf.Round(Screen.height / 2f));
            s.uiCamera = s.buttons.stage.Camera("UI Camera", new Vector3(5000f + Screen.width / 2f, Screen.height / 2f, -10f), Screen.height / 2f);
            s.uiCamera.ResetAspect();
            GameObject root = s.buttons.stage.Made("UI Root");
            // The button where the second camera sees texture coordinate (0.5, 0.25).
            s.uiPoint = new Vector3(0.5f * s.uiCamera.pixelWidth, 0.25f * s.uiCamera.pixelHeight, 0f);
            Vector3 world = s.uiCamera.ScreenToWorldPoint(new Vector3(s.uiPoint.x, s.uiPoint.y, 10f));
            // Large: a window point of the mouse is some 37 of the second camera's pixels.
            s.button = s.buttons.Button("Relayed", new Vector2(world.x, world.y), 300f, 200f);
            s.button.transform.parent = root.transform;

            GameObject quad = s.buttons.stage.Made("Screen");
            quad.transform.position = new Vector3(centre.x, centre.y, 0f);
            quad.SetActive(false);
            MeshCollider surface = quad.AddComponent(typeof(MeshCollider)) as MeshCollider;
            surface.sharedMesh = s.buttons.stage.Keep(Surface());
            s.relay = quad.AddComponent(typeof(UIRenderTextureRelay)) as UIRenderTextureRelay;
            s.relay.uiCamera = s.uiCamera;
            s.relay.uiRoot = root;
            s.relay.manageCamera = manageCamera;
            quad.SetActive(true);
            // Texture coordinate (0.5, 0.25) of the quad: its centre, a quarter of its height down.
            s.quadPoint = new Vector2(centre.x, centre.y - 0.25f * kQuadHeight);
            // What the relay makes of the mouse the shell reports there: its texture coordinate
            // on the surface, in the second camera's pixels.
            Vector2 shell = ButtonScene.ShellPixel(s.quadPoint);
            Vector2 uv = new Vector2((shell.x - (centre.x - kQuadWidth / 2f)) / kQuadWidth, (shell.y - (centre.y - kQuadHeight / 2f)) / kQuadHeight);
            s.relayedPoint = new Vector3(uv.x * s.uiCamera.pixelWidth, uv.y * s.uiCamera.pixelHeight, 0f);
            return s;
        }

        // The surface: a 200 x 100 quad in the xy plane, texture coordinates (0, 0) at its lower
        // left to (1, 1) at its upper right, its two triangles wound both ways so that a ray from
        // either side meets it.
        static Mesh Surface()
        {
            float w = kQuadWidth / 2f, h = kQuadHeight / 2f;
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(-w, -h, 0f), new Vector3(w, -h, 0f), new Vector3(w, h, 0f), new Vector3(-w, h, 0f) };
            mesh.uv = new Vector2[] { new Vector2(0f, 0f), new Vector2(1f, 0f), new Vector2(1f, 1f), new Vector2(0f, 1f) };
            mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2 };
            return mesh;
        }

        static int RelayListeners(UIPushButton button)
        {
            System.Delegate d = (System.Delegate)typeof(SpriteControlBase).GetField("inputListeners", BindingFlags.Instance | BindingFlags.NonPublic).GetValue(button);
            return d == null ? 0 : d.GetInvocationList().Length;
        }

        [CorvaTest]
        public static IEnumerator APressOnTheSurfacePressesAndClicksTheRelayedButton()
        {
            RelayScene s = Make(false);
            try
            {
                int clicks = 0;
                POINTER_INFO seen = new POINTER_INFO();
                bool first = true;
                Vector3 firstMovement = Vector3.one;
                s.button.AddChangeListener(o => ++clicks);
                yield return null;
                Assert.Equal(1, RelayListeners(s.button), "the relay listens to the button it collected");
                s.relay.CollectObjects();
                s.relay.CollectObjects();
                Assert.Equal(1, RelayListeners(s.button), "collected twice: still one relay listener");
                Assert.Equal(1, s.relay.RelayedCount, "one relayed object");
                // After the relay: what the button handles.
                s.button.AddInputListener((ref POINTER_INFO p) => {
                    seen = p;
                    if (first) { firstMovement = p.movement; first = false; }
                });
                s.uiCamera.gameObject.SetActive(false);

                ButtonScene.Mouse(ButtonScene.kMouseMove, s.quadPoint, false);
                yield return null;
                ButtonScene.Mouse(ButtonScene.kMouseDown, s.quadPoint, true);
                yield return null;
                Assert.Equal((int)PushButtonState.ACTIVE, s.button.controlState, "the press reaches the button behind the surface");
                Assert.True((seen.position - s.relayedPoint).magnitude < 1f, "in the second camera's screen: " + seen.position + " for " + s.relayedPoint);
                Assert.Equal(0f, firstMovement.x, "the first event has no movement");
                Assert.Equal(0f, firstMovement.y, "in either axis");
                Assert.True(seen.hitCamera == s.uiCamera, "seen through the second camera");
                Assert.False(s.uiCamera.gameObject.activeSelf, "unmanaged: the camera woke only for the redirect");
                ButtonScene.Mouse(ButtonScene.kMouseUp, s.quadPoint, false);
                yield return null;
                yield return null;
                Assert.Equal(1, clicks, "released on it: one click");

                // Off the surface nothing is relayed.
                s.relay.RemoveObject(s.button);
                Assert.Equal(1, RelayListeners(s.button), "removed: only the test's listener is left");
            }
            finally { s.buttons.Discard(); }
        }

        [CorvaTest]
        public static IEnumerator AManagedCameraIsOnWhileUsedAndOffAfterTheIdleDelay()
        {
            RelayScene s = Make(true);
            try
            {
                s.relay.idleDelay = float.NaN;
                yield return null;
                yield return null;
                Assert.False(s.uiCamera.gameObject.activeSelf, "switched off after the first frame's end");
                ButtonScene.Mouse(ButtonScene.kMouseMove, s.quadPoint, false);
                yield return null;
                Assert.True(s.uiCamera.gameObject.activeSelf, "a redirect onto an enabled object switches it on");
                ButtonScene.Mouse(ButtonScene.kMouseDown, s.quadPoint, true);
                yield return null;
                ButtonScene.Mouse(ButtonScene.kMouseUp, s.quadPoint, false);
                yield return null;
                Assert.True(s.uiCamera.gameObject.activeSelf, "on while in use");
                // Off the surface: the button hears its HoverLeave through the relay, which starts
                // the idle routine (a delay that is not a number waits one frame).
                ButtonScene.Mouse(ButtonScene.kMouseMove, new Vector2(8f, 8f), false);
                yield return null;
                Assert.True(s.relay.SwitchOffPending, "the switch-off waits");
                Assert.True(s.uiCamera.gameObject.activeSelf, "still on in the frame of the leave");
                yield return null;
                yield return null;
                Assert.False(s.uiCamera.gameObject.activeSelf, "off after a frame and a frame end");

                s.relay.KeepCameraOn();
                Assert.True(s.uiCamera.gameObject.activeSelf && !s.relay.manageCamera, "kept on for good");
            }
            finally { s.buttons.Discard(); }
        }
    }
}
