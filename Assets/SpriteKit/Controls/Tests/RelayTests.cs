// The render-texture relay on the controls' harness: a second camera, far to the side, draws a
// push button and a scroll list into a render texture of its own; a quad in front of the main
// camera shows that texture and carries the relay on its mesh collider. A press and release of
// the mouse through SDL at the quad point of texture coordinate (0.5, 0.25) press and click that
// button, the pointer rewritten into the second camera's screen, and the button's looks are read
// back from the texture and from the quad; the wheel over the list's part of the quad scrolls the
// list; with manageCamera the second camera is on while used and off after the idle delay and a
// frame end.
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using CorvaEngine;
using CorvaTests;
using SpriteKitTests;

namespace SpriteKitControlsTests
{
    public static class RelayTests
    {
        const float kQuadWidth = 200f, kQuadHeight = 100f;
        // The second camera's texture: one world unit a texel, twice as wide as high as the quad.
        const int kTargetWidth = 256, kTargetHeight = 128;
        // Where the list stands in the texture, as a texture coordinate, and its size in texels.
        static readonly Vector2 kListUV = new Vector2(0.8f, 0.5f);
        const float kListWidth = 40f, kListHeight = 100f, kItemHeight = 20f;
        const int kItems = 30;

        sealed class RelayScene
        {
            public ListScene list;
            public ButtonScene buttons;
            public UIRenderTextureRelay relay;
            public Camera uiCamera;
            public RenderTexture target;
            public UIPushButton button;
            public ProbeList scroll;
            public List<UIListItemButton> items;
            public Vector2 centre;
            public Vector2 quadPoint;
            public Vector3 uiPoint;
            public Vector3 relayedPoint;

            // The screen pixel of the quad where it shows this texture coordinate.
            public Vector2 QuadPoint(Vector2 uv)
            {
                return new Vector2(centre.x + (uv.x - 0.5f) * kQuadWidth, centre.y + (uv.y - 0.5f) * kQuadHeight);
            }

            public void Discard() { list.Discard(); }
        }

        static RelayScene Make(bool manageCamera)
        {
            return Make(manageCamera, 0f, 1f);
        }

        // The quad's texture coordinates run from uvLow at its lower left to uvHigh at its upper right.
        static RelayScene Make(bool manageCamera, float uvLow, float uvHigh)
        {
            RelayScene s = new RelayScene();
            s.list = new ListScene(PointerInputMode.MouseOnly);
            s.buttons = s.list.buttons;
            s.centre = new Vector2(Mathf.Round(Screen.width / 2f), Mathf.Round(Screen.height / 2f));
            s.uiCamera = s.buttons.stage.Camera("UI Camera", new Vector3(5000f + kTargetWidth / 2f, kTargetHeight / 2f, -10f), kTargetHeight / 2f);
            s.target = Native.SetCameraTargetTexture(s.uiCamera, kTargetWidth, kTargetHeight);
            Assert.True(s.target != null && s.uiCamera.targetTexture == s.target, "the second camera draws into its texture");
            s.uiCamera.ResetAspect();
            Assert.Equal((float)kTargetWidth, s.uiCamera.pixelWidth, "the second camera's screen is its texture");
            GameObject root = s.buttons.stage.Made("UI Root");
            // The button where the second camera sees texture coordinate (0.5, 0.25).
            s.uiPoint = new Vector3(0.5f * s.uiCamera.pixelWidth, 0.25f * s.uiCamera.pixelHeight, 0f);
            Vector3 world = s.uiCamera.ScreenToWorldPoint(new Vector3(s.uiPoint.x, s.uiPoint.y, 10f));
            // A window point of the mouse is some 2.6 texels: the button is large beside that.
            s.button = s.buttons.Button("Relayed", new Vector2(world.x, world.y), 80f, 40f);
            s.button.transform.parent = root.transform;
            Vector3 listWorld = s.uiCamera.ScreenToWorldPoint(new Vector3(kListUV.x * kTargetWidth, kListUV.y * kTargetHeight, 10f));
            Camera uiCamera = s.uiCamera;
            s.scroll = s.list.Column("Relayed List", new Vector2(listWorld.x, listWorld.y), new Vector2(kListWidth, kListHeight), l => l.renderCamera = uiCamera);
            s.items = s.list.Fill(s.scroll, kItems, kItemHeight, kListWidth);
            s.scroll.transform.parent = root.transform;

            GameObject quad = s.buttons.stage.Made("Screen");
            quad.transform.position = new Vector3(s.centre.x, s.centre.y, 0f);
            quad.SetActive(false);
            Mesh surface = s.buttons.stage.Keep(Surface(uvLow, uvHigh));
            MeshCollider collider = quad.AddComponent(typeof(MeshCollider)) as MeshCollider;
            collider.sharedMesh = surface;
            MeshFilter filter = quad.AddComponent(typeof(MeshFilter)) as MeshFilter;
            filter.sharedMesh = surface;
            MeshRenderer shown = quad.AddComponent(typeof(MeshRenderer)) as MeshRenderer;
            s.target.filterMode = SpriteHarness.kPointFilter;
            shown.material = s.buttons.stage.Keep(SpriteHarness.SpriteMaterial(s.target));
            s.relay = quad.AddComponent(typeof(UIRenderTextureRelay)) as UIRenderTextureRelay;
            s.relay.uiCamera = s.uiCamera;
            s.relay.uiRoot = root;
            s.relay.manageCamera = manageCamera;
            quad.SetActive(true);
            // Texture coordinate (0.5, 0.25) of the quad: its centre, a quarter of its height down.
            s.quadPoint = s.QuadPoint(new Vector2(0.5f, 0.25f));
            // What the relay makes of the mouse the shell reports there: its texture coordinate
            // on the surface, in the second camera's pixels.
            Vector2 shell = ButtonScene.ShellPixel(s.quadPoint);
            Vector2 uv = new Vector2((shell.x - (s.centre.x - kQuadWidth / 2f)) / kQuadWidth, (shell.y - (s.centre.y - kQuadHeight / 2f)) / kQuadHeight);
            s.relayedPoint = new Vector3(uv.x * s.uiCamera.pixelWidth, uv.y * s.uiCamera.pixelHeight, 0f);
            return s;
        }

        // The texel the second camera drew at its screen point, read back from the texture.
        static byte[] TexelAt(RelayScene s, Vector3 at)
        {
            byte[] texels = Native.ReadGLTextureLevel(s.target.GetNativeTextureID(), 0, kTargetWidth, kTargetHeight);
            Assert.True(texels != null, "the render texture was read back");
            int i = ((int)at.y * kTargetWidth + (int)at.x) * 4;
            return new byte[] { texels[i], texels[i + 1], texels[i + 2], texels[i + 3] };
        }

        static bool Same(byte[] p, byte[] c)
        {
            return System.Math.Abs(p[0] - c[0]) <= 1 && System.Math.Abs(p[1] - c[1]) <= 1 && System.Math.Abs(p[2] - c[2]) <= 1;
        }

        // Which of the button cells' colours the texel shows (-1: none of them).
        static int ButtonCellIn(RelayScene s, Vector3 at)
        {
            byte[] p = TexelAt(s, at);
            for (int k = 0; k < ButtonScene.kCells; ++k)
                if (Same(p, ButtonScene.kColours[k]))
                    return k;
            return -1;
        }

        static int ListCellIn(RelayScene s, Vector3 at)
        {
            byte[] p = TexelAt(s, at);
            for (int k = 0; k < ListScene.kCells; ++k)
                if (Same(p, ListScene.ColourOf(k)))
                    return k;
            return -1;
        }

        static string Describe(byte[] p) { return p[0] + " " + p[1] + " " + p[2]; }

        // The surface: a 200 x 100 quad in the xy plane, texture coordinates (0, 0) at its lower
        // left to (1, 1) at its upper right, its two triangles wound both ways so that a ray from
        // either side meets it.
        static Mesh Surface(float low, float high)
        {
            float w = kQuadWidth / 2f, h = kQuadHeight / 2f;
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(-w, -h, 0f), new Vector3(w, -h, 0f), new Vector3(w, h, 0f), new Vector3(-w, h, 0f) };
            mesh.uv = new Vector2[] { new Vector2(low, low), new Vector2(high, low), new Vector2(high, high), new Vector2(low, high) };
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
                Assert.Equal(2 + kItems, s.relay.RelayedCount, "relayed: the button, the list and its items");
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
            finally { s.Discard(); }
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
            finally { s.Discard(); }
        }
        // The looks of the relayed button as the second camera draws them into its texture, and as
        // the quad shows that texture in the main frame, frame by frame through a hover, a press
        // and a release on the surface.
        [CorvaTest]
        public static IEnumerator TheRelayedButtonsLooksAreDrawnIntoTheTextureAndShownOnTheQuad()
        {
            RelayScene s = Make(false);
            try
            {
                int clicks = 0;
                s.button.AddChangeListener(o => ++clicks);
                yield return null;
                yield return null;
                var steps = new[] {
                    new { what = "at rest", kind = -1, held = false, state = PushButtonState.NORMAL },
                    new { what = "hovered", kind = ButtonScene.kMouseMove, held = false, state = PushButtonState.OVER },
                    new { what = "pressed", kind = ButtonScene.kMouseDown, held = true, state = PushButtonState.ACTIVE },
                    new { what = "released", kind = ButtonScene.kMouseUp, held = false, state = PushButtonState.OVER },
                };
                foreach (var step in steps)
                {
                    if (step.kind >= 0)
                    {
                        ButtonScene.Mouse(step.kind, s.quadPoint, step.held);
                        yield return null;
                    }
                    Assert.Equal((int)step.state, s.button.controlState, step.what + ": the button's state");
                    Assert.Equal((int)step.state, ButtonCellIn(s, s.uiPoint), step.what + ": the cell drawn into the texture (" + Describe(TexelAt(s, s.uiPoint)) + ")");
                    Assert.Equal((int)step.state, ButtonCellIn(s, s.relayedPoint), step.what + ": and under the relayed pointer");
                    Assert.Equal((int)step.state, ButtonScene.ColourAt(s.quadPoint), step.what + ": the quad shows it (" + ButtonScene.Describe(s.quadPoint) + ")");
                }
                Assert.Equal(1, clicks, "one click");
                // Beside the button the texture holds the camera's background, not a button cell.
                Assert.Equal(-1, ButtonCellIn(s, new Vector3(4f, 4f, 0f)), "the texture's corner is no button");
            }
            finally { s.Discard(); }
        }

        // The wheel over the list's part of the surface reaches the list's items through the relay
        // with its turn and scrolls the list by scrollWheelFactor units a unit of turn, in both
        // directions; the texture then shows the items the new position brings into view. Off the
        // surface the wheel reaches nothing.
        [CorvaTest]
        public static IEnumerator TheWheelOnTheSurfaceScrollsTheRelayedList()
        {
            RelayScene s = Make(false);
            try
            {
                float[] turn = new float[1];
                PointerInputDelegate listen = (ref POINTER_INFO p) => { if (p.movement.z != 0f) turn[0] = p.movement.z; };
                foreach (UIListItemButton item in s.items)
                    item.AddInputListener(listen);
                Vector2 over = s.QuadPoint(kListUV);
                float scrollable = kItems * kItemHeight - kListHeight;
                // Five texels below the window's top edge.
                Vector3 probe = new Vector3(kListUV.x * kTargetWidth, kListUV.y * kTargetHeight + kListHeight / 2f - 5f, 0f);
                yield return null;
                foreach (int notches in new[] { -1, 1 })
                {
                    s.scroll.ScrollListTo(0.5f);
                    yield return null;
                    turn[0] = 0f;
                    ListScene.Wheel(over, notches);
                    yield return null;
                    Assert.True(turn[0] != 0f && (turn[0] > 0f) == (notches > 0), notches + ": the wheel's turn reached an item through the relay: " + turn[0]);
                    double expected = 0.5 - turn[0] * s.scroll.scrollWheelFactor / scrollable;
                    Assert.Near(expected, s.scroll.ScrollPosition, 1e-5, notches + ": scrollWheelFactor units a unit of turn");
                    yield return null;
                    // The item under the probe: the window's top at expected x scrollable along the content.
                    int shownItem = (int)System.Math.Floor((expected * scrollable + 5.0) / kItemHeight);
                    Assert.Equal(shownItem % 30, ListCellIn(s, probe), notches + ": the texture shows item " + shownItem + " there (" + Describe(TexelAt(s, probe)) + ")");
                }
                // Moved off first: the leave of the hovered item is the last event through the relay.
                ButtonScene.Mouse(ButtonScene.kMouseMove, new Vector2(8f, 8f), false);
                yield return null;
                float before = s.scroll.ScrollPosition;
                turn[0] = 0f;
                ListScene.Wheel(new Vector2(8f, 8f), 1);
                yield return null;
                Assert.Equal(0f, turn[0], "off the surface no item hears the wheel");
                Assert.Equal(before, s.scroll.ScrollPosition, "and the list stays");
            }
            finally { s.Discard(); }
        }
        // Texture coordinates outside 0-1 are outside the second camera's view: the redirect finds
        // nothing there, even where a control stands just outside that view (decoys to the left
        // and the right); inside, the relayed button answers. The quad's coordinates run from -0.5
        // to 1.5 here, and the pointer's hit comes from the main camera's ray onto the quad.
        [CorvaTest]
        public static IEnumerator TextureCoordinatesOutsideTheUnitSquareFindNoReceiver()
        {
            RelayScene s = Make(false, -0.5f, 1.5f);
            try
            {
                UIPushButton left = s.buttons.Button("Left Decoy", new Vector2(5000f - 0.25f * kTargetWidth, 0.25f * kTargetHeight), 40f, 40f);
                UIPushButton right = s.buttons.Button("Right Decoy", new Vector2(5000f + 1.25f * kTargetWidth, 0.25f * kTargetHeight), 40f, 40f);
                yield return null;
                var cases = new[] {
                    new { uv = new Vector2(-0.25f, 0.25f), answer = (IUIObject)null, what = "left of the view" },
                    new { uv = new Vector2(1.25f, 0.25f), answer = (IUIObject)null, what = "right of the view" },
                    new { uv = new Vector2(0.5f, 0.25f), answer = (IUIObject)s.button, what = "inside the view" },
                };
                foreach (var c in cases)
                {
                    // The quad's fraction where it carries this coordinate.
                    Vector2 f = new Vector2((c.uv.x + 0.5f) / 2f, (c.uv.y + 0.5f) / 2f);
                    Vector2 pixel = s.QuadPoint(f);
                    POINTER_INFO p = new POINTER_INFO();
                    Assert.True(Physics.Raycast(s.buttons.camera.ScreenPointToRay(new Vector3(pixel.x, pixel.y, 0f)), out p.lastHit), c.what + ": the main camera's ray meets the quad");
                    Assert.Near(c.uv.x, p.lastHit.textureCoord.x, 1e-3, c.what + ": the hit's u");
                    Assert.Near(c.uv.y, p.lastHit.textureCoord.y, 1e-3, c.what + ": the hit's v");
                    IUIObject answer = s.relay.Redirect(ref p);
                    Assert.True(ReferenceEquals(answer, c.answer), c.what + ": the redirect's answer (" + (answer == null ? "none" : ((Component)answer).name) + ")");
                }
                Assert.True(left != null && right != null, "the decoys were made");
            }
            finally { s.Discard(); }
        }
        // The idle routine after a leave: a delay that is not a positive number (NaN, negative,
        // zero) waits one frame and a frame end, as the NaN case above; a positive one
        // keeps it on while less than that delay has passed since the leave and switches it off
        // at the end of the first frame past it.
        [CorvaTest]
        public static IEnumerator TheIdleDelayKeepsTheManagedCameraOnUntilItHasPassed()
        {
            foreach (float delay in new[] { float.NaN, -1f, 0f, 0.2f })
            {
                RelayScene s = Make(true);
                try
                {
                    s.relay.idleDelay = delay;
                    yield return null;
                    yield return null;
                    Assert.False(s.uiCamera.gameObject.activeSelf, delay + ": off after the first frame's end");
                    ButtonScene.Mouse(ButtonScene.kMouseMove, s.quadPoint, false);
                    yield return null;
                    Assert.True(s.uiCamera.gameObject.activeSelf, delay + ": on over the relayed button");
                    ButtonScene.Mouse(ButtonScene.kMouseMove, new Vector2(8f, 8f), false);
                    yield return null;
                    float left = Time.time;
                    Assert.True(s.relay.SwitchOffPending && s.uiCamera.gameObject.activeSelf, delay + ": the leave starts the wait with the camera on");
                    if (!(delay > 0f))
                    {
                        yield return null;
                        yield return null;
                        Assert.False(s.uiCamera.gameObject.activeSelf, delay + ": off after a frame and a frame end");
                        continue;
                    }
                    float previous = left;
                    int frames = 0;
                    while (s.uiCamera.gameObject.activeSelf && frames < 2000)
                    {
                        previous = Time.time;
                        yield return null;
                        ++frames;
                        if (Time.time - left < delay - 1e-4f)
                            Assert.True(s.uiCamera.gameObject.activeSelf, delay + ": on " + (Time.time - left) + " s after the leave");
                    }
                    Assert.False(s.uiCamera.gameObject.activeSelf, delay + ": off in the end");
                    Assert.True(previous - left >= delay - 1e-4f, delay + ": switched off at the end of a frame " + (previous - left) + " s after the leave");
                }
                finally { s.Discard(); }
            }
        }

        // The pointer the relay hands on, for texture coordinate (0.5, 0.25) on a 1024 x 768
        // target: at (512, 192, 0) of the second camera's screen, on that camera's ray there; the
        // first event of a press (no previous ray) moves by nothing but keeps its wheel turn.
        [CorvaTest]
        public static void TheRelayedPointerIsInTheSecondCamerasScreen()
        {
            RelayScene s = Make(false);
            RenderTexture large = Native.SetCameraTargetTexture(s.uiCamera, 1024, 768);
            try
            {
                Assert.Equal(1024f, s.uiCamera.pixelWidth, "the camera's screen is its new texture's width");
                Assert.Equal(768f, s.uiCamera.pixelHeight, "and height");
                Vector2 pixel = s.QuadPoint(new Vector2(0.5f, 0.25f));
                POINTER_INFO p = new POINTER_INFO();
                p.pointerEvent = PointerEvent.Down;
                Assert.True(Physics.Raycast(s.buttons.camera.ScreenPointToRay(new Vector3(pixel.x, pixel.y, 0f)), out p.lastHit), "the main camera's ray meets the quad");
                p.movement = new Vector3(3f, 4f, 0.25f);
                s.relay.RelayPointer(ref p);
                Assert.Near(512.0, p.position.x, 1e-2, "position x");
                Assert.Near(192.0, p.position.y, 1e-2, "position y");
                Assert.Equal(0f, p.position.z, "position z");
                Assert.Equal(new Vector3(0f, 0f, 0.25f), p.movement, "the first event: no movement, the wheel kept");
                Assert.True(p.hitCamera == s.uiCamera, "seen through the second camera");
                Ray expected = s.uiCamera.ScreenPointToRay(new Vector3(512f, 192f, 0f));
                Assert.True((p.currentRay.origin - expected.origin).magnitude < 0.05f, "on the second camera's ray there: " + p.currentRay.origin + " for " + expected.origin);
            }
            finally
            {
                s.Discard();
                CorvaEngine.Object.DestroyImmediate(large);
            }
        }
    }
}
