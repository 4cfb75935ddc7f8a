// The small scene scripts on real components: the tunnel guard against a thin wall on the physics
// world, the flicker with the engine's generator seeded, the swivel's drags and its return, and the
// broadcaster reaching every object below it.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace ArcadeTests
{
    public class StartupReceiver : MonoBehaviour
    {
        public readonly List<bool> received = new List<bool>();

        void OnStartupBroadcast(bool value)
        {
            received.Add(value);
        }
    }

    public static class SmallScriptTests
    {
        const int kBodyLayer = 8;

        // A kinematic 0.2 cube (smallest half-extent 0.1) on a layer of its own, and a wall 0.02 thick
        // whose near face is at x = 0.99.
        static TunnelGuard Guarded(out Rigidbody body)
        {
            GameObject wall = SceneFixture.Make("Wall", new Vector3(1f, 0f, 0f), null);
            ((BoxCollider)wall.AddComponent(typeof(BoxCollider))).size = new Vector3(0.02f, 2f, 2f);
            GameObject mover = SceneFixture.Make("Mover", Vector3.zero, null);
            mover.layer = kBodyLayer;
            ((BoxCollider)mover.AddComponent(typeof(BoxCollider))).size = new Vector3(0.2f, 0.2f, 0.2f);
            body = (Rigidbody)mover.AddComponent(typeof(Rigidbody));
            body.useGravity = false;
            body.isKinematic = true;
            TunnelGuard guard = mover.AddComponent<TunnelGuard>();
            guard.layerMask = 1;
            return guard;
        }

        static IEnumerable UntilFixedStep(TunnelGuard guard, Vector3 after)
        {
            for (int frame = 0; frame < 10 && guard.previousPosition == after; ++frame)
                yield return null;
        }

        static IEnumerable MoveAndStep(TunnelGuard guard, Rigidbody body, Vector3 to)
        {
            Vector3 before = guard.previousPosition;
            body.position = to;
            foreach (object step in UntilFixedStep(guard, before))
                yield return step;
        }

        [CorvaTest]
        public static IEnumerator TheGuardStopsAFastBodyJustShortOfAThinWall()
        {
            SceneFixture.Fresh();
            Rigidbody body;
            TunnelGuard guard = Guarded(out body);
            yield return 3;
            Assert.Near(0.1, guard.minExtent, 1e-5, "the smallest half-extent");
            Assert.Near(0.09, guard.partialExtent, 1e-5, "times 1 - 0.1");
            Assert.Near(0.01, guard.sqrMinExtent, 1e-6, "its square");

            // Two units in one step, through the wall: back to 0.99 - 0.09 along the movement.
            foreach (object step in MoveAndStep(guard, body, new Vector3(2f, 0f, 0f)))
                yield return step;
            TableFixture.Near(new Vector3(0.9f, 0f, 0f), body.position, 1e-4, "partialExtent before the hit");
            TableFixture.Near(body.position, guard.previousPosition, 0.0, "the corrected position kept for the next step");

            // A step of 0.07, shorter than the extent, across the face: no ray is cast.
            foreach (object step in MoveAndStep(guard, body, new Vector3(0.93f, 0f, 0f)))
                yield return step;
            foreach (object step in MoveAndStep(guard, body, new Vector3(1.0f, 0f, 0f)))
                yield return step;
            TableFixture.Near(new Vector3(1.0f, 0f, 0f), body.position, 1e-5, "a short step is left alone");
        }

        [CorvaTest]
        public static IEnumerator WithMaskZeroNothingIsHit()
        {
            SceneFixture.Fresh();
            Rigidbody body;
            TunnelGuard guard = Guarded(out body);
            guard.layerMask = 0;
            yield return 3;
            foreach (object step in MoveAndStep(guard, body, new Vector3(2f, 0f, 0f)))
                yield return step;
            TableFixture.Near(new Vector3(2f, 0f, 0f), body.position, 1e-5, "through the wall: the mask hits nothing");
        }

        static PixelRegionSprite Sprite(string name)
        {
            GameObject holder = SceneFixture.Make(name);
            holder.AddComponent(typeof(MeshFilter));
            holder.AddComponent(typeof(MeshRenderer));
            return holder.AddComponent<PixelRegionSprite>();
        }

        // The flicker's own rules, run beside it: each flicker draws its dim then its wait, taken here
        // from the seeded generator's sequence drawn before the component draws it.
        sealed class Model
        {
            public Color baseColour, dimColour;
            public float recovery, waitLeft;
            public bool alpha;
            public Queue<float> draws = new Queue<float>();

            public void NewFlicker()
            {
                float dim = draws.Dequeue();
                recovery = 0f;
                dimColour = baseColour;
                if (alpha)
                    dimColour.a -= dim;
                else
                {
                    dimColour.r -= dim;
                    dimColour.g -= dim;
                    dimColour.b -= dim;
                }
                waitLeft = draws.Dequeue();
            }

            public Color Step(float dt)
            {
                if (waitLeft >= 0f)
                    waitLeft -= dt;
                else
                    NewFlicker();
                recovery = Mathf.Min(recovery + dt, 1f);
                return Color.Lerp(dimColour, baseColour, recovery);
            }
        }

        [CorvaTest]
        public static IEnumerator TheFlickerDimsTheAlphaOnlyOrTheColourOnly()
        {
            foreach (bool alpha in new[] { true, false })
            {
                SceneFixture.Fresh();
                PixelRegionSprite sprite = Sprite("Flickering");
                Color start = new Color(0.9f, 0.8f, 0.7f, 1f);
                sprite.SetColor(start);
                SpriteFlicker flicker = sprite.gameObject.AddComponent<SpriteFlicker>();
                flicker.dimAlpha = alpha;
                Model model = new Model { baseColour = start, alpha = alpha };
                Random.seed = 4242;
                for (int i = 0; i < 20; ++i)
                {
                    model.draws.Enqueue(Random.Range(0.25f, 0.5f));
                    model.draws.Enqueue(Random.Range(0.1f, 0.35f));
                }
                Random.seed = 4242;
                yield return null;
                // Start and the first frame's step ran together.
                model.NewFlicker();
                float dt = Time.deltaTime;
                Color expected = model.Step(dt);
                int flickers = 0;
                float lowest = 1f;
                for (int frame = 0; frame < 60; ++frame)
                {
                    string what = (alpha ? "alpha" : "colour") + ", frame " + frame;
                    Color shown = sprite.color;
                    Assert.True(Mathf.Abs(shown.r - expected.r) < 1e-5f && Mathf.Abs(shown.g - expected.g) < 1e-5f &&
                                Mathf.Abs(shown.b - expected.b) < 1e-5f && Mathf.Abs(shown.a - expected.a) < 1e-5f,
                                what + ": expected " + expected + ", got " + shown);
                    if (alpha)
                        Assert.True(shown.r == start.r && shown.g == start.g && shown.b == start.b, what + ": red, green and blue kept");
                    else
                        Assert.Equal(1f, shown.a, what + ": the alpha kept");
                    lowest = Mathf.Min(lowest, alpha ? shown.a : shown.r);
                    float waitBefore = model.waitLeft;
                    yield return null;
                    expected = model.Step(Time.deltaTime);
                    if (waitBefore < 0f)
                        ++flickers;
                }
                Assert.True(flickers >= 2, "several flickers in a second: " + flickers);
                Assert.True(lowest < (alpha ? start.a : start.r) - 0.2f, "dimmed by at least a fifth: " + lowest);
            }
        }

        [CorvaTest]
        public static IEnumerator WithoutASpriteTheTextFlickers()
        {
            SceneFixture.Fresh();
            GameObject holder = SceneFixture.Make("FlickeringText");
            holder.AddComponent(typeof(MeshFilter));
            holder.AddComponent(typeof(MeshRenderer));
            SpriteText text = holder.AddComponent(typeof(SpriteText)) as SpriteText;
            text.SetColor(new Color(0.5f, 0.6f, 0.7f, 0.9f));
            SpriteFlicker flicker = holder.AddComponent<SpriteFlicker>();
            yield return null;
            Assert.True(flicker.sprite == null && flicker.text == text, "the text found, no sprite");
            Assert.Equal(new Color(0.5f, 0.6f, 0.7f, 0.9f), flicker.baseColour, "the text's colour as the base");
            float lowest = 1f;
            for (int frame = 0; frame < 30; ++frame)
            {
                Assert.True(text.color.r == 0.5f && text.color.g == 0.6f && text.color.b == 0.7f, "red, green and blue kept");
                lowest = Mathf.Min(lowest, text.color.a);
                yield return null;
            }
            Assert.True(lowest < 0.9f - 0.2f, "the text's alpha dimmed: " + lowest);
        }

        [CorvaTest]
        public static IEnumerator AFlickerWithoutSpriteOrTextWarnsOnce()
        {
            SceneFixture.Fresh();
            LogWatch log = new LogWatch();
            SpriteFlicker flicker = SceneFixture.Make("Nothing").AddComponent<SpriteFlicker>();
            yield return 30;
            Assert.Equal(1, log.Count, "one warning: " + string.Join(" | ", log.Lines.ToArray()));
            Assert.True(flicker.sprite == null && flicker.text == null, "nothing found");
        }

        static DragSwivel Swivel(out GameObject parent)
        {
            parent = SceneFixture.Make("Pivot", new Vector3(1f, 0f, 1f), null);
            GameObject turned = SceneFixture.Make("Turned", new Vector3(1f, 0f, 3f), parent);
            return turned.AddComponent<DragSwivel>();
        }

        static POINTER_INFO Drag(PointerEvent kind, float dx, float dy)
        {
            POINTER_INFO pointer = default(POINTER_INFO);
            pointer.pointerEvent = kind;
            pointer.pressPosition = new Vector3(200f, 300f, 0f);
            pointer.position = pointer.pressPosition + new Vector3(dx, dy, 0f);
            return pointer;
        }

        [CorvaTest]
        public static void DragsTurnWithinTheLimitsAboutTheParent()
        {
            SceneFixture.Fresh();
            GameObject parent;
            DragSwivel swivel = Swivel(out parent);
            Vector3 home = swivel.transform.position;
            // Before the orientation is known there is no screen to measure a drag against.
            OrientationManager.currentOrientation = 0;
            swivel.OnPointer(Drag(PointerEvent.Down, 0f, 0f));
            swivel.OnPointer(Drag(PointerEvent.DownMove, -100f, -100f));
            Assert.True(swivel.yaw == 0f && swivel.pitch == 0f, "no angle from a drag without a screen");
            Assert.Equal(home, swivel.transform.position, "the pose stays");
            OrientationManager.currentOrientation = 1;
            Native.SetScreenSize(640, 960);
            float width = Screen.width, height = Screen.height;
            Assert.True(width == 640f && height == 960f, "a portrait screen");
            swivel.OnPointer(Drag(PointerEvent.Down, 0f, 0f));
            swivel.OnPointer(Drag(PointerEvent.DownMove, -0.225f * width, 0f));
            Assert.Near(45.0, swivel.yaw, 1e-4, "22.5% of the width to the left reaches 45");
            // 45 degrees about y through the parent: the offset (0, 0, 2) turns to (2 sin 45, 0, 2 cos 45).
            float s = 2f * (float)System.Math.Sin(System.Math.PI / 4.0);
            TableFixture.Near(new Vector3(1f + s, 0f, 1f + s), swivel.transform.position, 1e-4, "turned about the parent");
            swivel.OnPointer(Drag(PointerEvent.DownMove, -0.5f * width, 0f));
            Assert.Equal(45f, swivel.yaw, "held at the limit");
            swivel.OnPointer(Drag(PointerEvent.DownMove, -0.05f * width, 0f));
            Assert.Near(10.0, swivel.yaw, 1e-4, "left: positive yaw");
            swivel.OnPointer(Drag(PointerEvent.DownMove, 0.05f * width, 0f));
            Assert.Near(-10.0, swivel.yaw, 1e-4, "right: negative yaw");
            swivel.OnPointer(Drag(PointerEvent.DownMove, 0f, 0.2f * height));
            Assert.Equal(0f, swivel.pitch, "upward from rest: pitch stays 0");
            swivel.OnPointer(Drag(PointerEvent.DownMove, 0f, -0.1f * height));
            Assert.Near(-20.0, swivel.pitch, 1e-4, "downward: pitch -20");
            swivel.OnPointer(Drag(PointerEvent.DownMove, 0f, -0.9f * height));
            Assert.Equal(-45f, swivel.pitch, "held at -45");
            swivel.StopAllCoroutines();
        }

        [CorvaTest]
        public static IEnumerator AReleaseAtThirtyComesHomeInTwoThirdsOfASecond()
        {
            SceneFixture.Fresh();
            OrientationManager.currentOrientation = 1;
            Native.SetScreenSize(640, 960);
            GameObject parent;
            DragSwivel swivel = Swivel(out parent);
            Vector3 home = swivel.transform.position;
            swivel.OnPointer(Drag(PointerEvent.Down, 0f, 0f));
            swivel.OnPointer(Drag(PointerEvent.DownMove, -0.15f * Screen.width, 0f));
            Assert.Near(30.0, swivel.yaw, 1e-4, "yaw 30");
            swivel.OnPointer(Drag(PointerEvent.Up, -0.15f * Screen.width, 0f));
            float released = Time.time;
            int frames = 0;
            while (swivel.yaw > 0f && frames < 120)
            {
                yield return null;
                ++frames;
            }
            Assert.Near(2.0 / 3.0, Time.time - released, 1.5 / 60.0, "30 degrees at 45 a second");
            yield return 5;
            TableFixture.Near(home, swivel.transform.position, 1e-4, "held at home");

            // A press stops the return where it is.
            swivel.OnPointer(Drag(PointerEvent.Down, 0f, 0f));
            swivel.OnPointer(Drag(PointerEvent.DownMove, 0.2f * Screen.width, 0f));
            swivel.OnPointer(Drag(PointerEvent.UpElsewhere, 0f, 0f));
            yield return 10;
            swivel.OnPointer(Drag(PointerEvent.Down, 0f, 0f));
            float held = swivel.yaw;
            Assert.True(held < 0f && held > -40f, "part way back: " + held);
            yield return 10;
            Assert.Equal(held, swivel.yaw, "the press stopped the return");
        }

        [CorvaTest]
        public static IEnumerator TheBroadcastReachesEveryObjectBelowWithTrue()
        {
            SceneFixture.Fresh();
            GameObject root = SceneFixture.Make("Root");
            GameObject child = SceneFixture.Make("Child", Vector3.zero, root);
            GameObject grandchild = SceneFixture.Make("Grandchild", Vector3.zero, child);
            GameObject outside = SceneFixture.Make("Outside");
            StartupReceiver[] below = { root.AddComponent<StartupReceiver>(), child.AddComponent<StartupReceiver>(), grandchild.AddComponent<StartupReceiver>() };
            StartupReceiver other = outside.AddComponent<StartupReceiver>();
            root.AddComponent<StartupBroadcaster>();
            yield return 2;
            foreach (StartupReceiver receiver in below)
                Assert.Equal("True", string.Join(",", receiver.received.ConvertAll(v => v.ToString()).ToArray()), receiver.name);
            Assert.Equal(0, other.received.Count, "an object outside the tree");
        }
    }
}
