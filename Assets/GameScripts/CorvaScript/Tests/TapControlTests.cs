// The tap-to-move control: its gesture machine driven by fingers as the shell reports them (with
// their movement since the last report), as one table of touch sequences and the state after each
// frame; the walk to a point held on the ground on a real floor; a tap near the character; the
// twist that turns the camera target and the pinch that zooms; and the zoom camera pulled in by an
// obstacle on a real collider and easing back out.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace CorvaScriptTests
{
    public static class TapControlTests
    {
        const int kDown = 0, kMove = 1, kUp = 2;

        struct Event
        {
            public int finger, phase;
            public Vector2 at;
        }

        sealed class Step
        {
            public Event[] events;
            public TapControlState expected;
        }

        static Event E(int finger, int phase, float x, float y)
        {
            Event e;
            e.finger = finger;
            e.phase = phase;
            e.at = new Vector2(x, y);
            return e;
        }

        static Step S(TapControlState expected, params Event[] events)
        {
            Step step = new Step();
            step.events = events;
            step.expected = expected;
            return step;
        }

        // Finger 2 at 200 pixels from finger 1 (at 375, 600), turned by this many degrees
        // (counter-clockwise on the screen, whose y grows upward).
        static Event Turned(int phase, float degrees)
        {
            double a = degrees * System.Math.PI / 180.0;
            return E(2, phase, 375f + 200f * (float)System.Math.Cos(a), 600f + 200f * (float)System.Math.Sin(a));
        }

        static readonly TapControlState Idle = TapControlState.Idle, First = TapControlState.FirstTouch,
                                        Moving = TapControlState.Moving, Two = TapControlState.TwoTouches,
                                        Zooming = TapControlState.Zooming, Rotating = TapControlState.Rotating,
                                        Wait = TapControlState.WaitNoTouch;

        static List<Step> Held(int frames, TapControlState expected)
        {
            List<Step> steps = new List<Step>();
            for (int i = 0; i < frames; ++i)
                steps.Add(S(expected));
            return steps;
        }

        static Step[] Sequence(params object[] parts)
        {
            List<Step> steps = new List<Step>();
            foreach (object part in parts)
            {
                if (part is Step)
                    steps.Add((Step)part);
                else
                    steps.AddRange((List<Step>)part);
            }
            return steps.ToArray();
        }

        static TapControl GestureControl(string name)
        {
            GameObject holder = ScriptFixture.Make(name);
            GameObject cameraObject = ScriptFixture.Make(name + "Camera");
            ZoomCamera zoom = (ZoomCamera)cameraObject.AddComponent(typeof(ZoomCamera));
            zoom.zoomMin = -1000f;
            zoom.zoomMax = 1000f;
            TapControl control = (TapControl)holder.AddComponent(typeof(TapControl));
            control.cameraObject = cameraObject;
            control.rotateEpsilon = 1f;
            control.zoomEpsilon = 10f;
            control.zoomRate = 0.5f;
            control.zoomEnabled = true;
            control.rotateEnabled = true;
            return control;
        }

        [CorvaTest]
        public static IEnumerator TheGestureMachineFollowsTheTouchSequences()
        {
            string[] names =
            {
                "a tap shorter than 0.25 s that ends walks in that frame",
                "a finger held past 0.25 s walks",
                "a second finger before the walk gives two-finger mode",
                "a pinch past the 50-pixel threshold, then lifting the first finger waits for no touch",
                "a twist of 0.5 degrees does nothing, one of 3 turns",
                "an end never seen beginning is passed by",
            };
            Step[][] table =
            {
                Sequence(S(First, E(1, kDown, 300f, 300f)), S(First), S(First), S(Moving, E(1, kUp, 300f, 300f)), S(Idle)),
                Sequence(S(First, E(1, kDown, 300f, 300f)), Held(15, First), Held(4, Moving),
                         S(Moving, E(1, kMove, 320f, 300f)), S(Moving, E(1, kUp, 320f, 300f)), S(Idle)),
                Sequence(S(First, E(1, kDown, 300f, 600f)), S(Two, E(2, kDown, 450f, 600f)), Held(20, Two),
                         S(Two, E(1, kUp, 300f, 600f)), S(Wait), S(Wait, E(2, kUp, 450f, 600f)), S(Idle)),
                Sequence(S(First, E(1, kDown, 300f, 600f)), S(Two, E(2, kDown, 450f, 600f)),
                         S(Two, E(2, kMove, 490f, 600f)), S(Zooming, E(2, kMove, 520f, 600f)),
                         S(Zooming, E(2, kMove, 540f, 600f)), S(Zooming, E(1, kUp, 300f, 600f)), S(Wait),
                         S(Wait, E(2, kMove, 550f, 600f)), Held(20, Wait), S(Wait, E(2, kUp, 550f, 600f)), S(Idle)),
                Sequence(S(First, E(1, kDown, 375f, 600f)), S(Two, Turned(kDown, 0f)), S(Two, Turned(kMove, 0.5f)),
                         S(Two), S(Rotating, Turned(kMove, 3f)), S(Rotating, E(1, kUp, 375f, 600f)), S(Wait),
                         S(Wait, Turned(kUp, 3f)), S(Idle)),
                Sequence(S(Idle, E(1, kUp, 300f, 300f)), S(Idle), S(First, E(3, kDown, 200f, 200f)), S(First),
                         S(Moving, E(3, kUp, 200f, 200f)), S(Idle)),
            };
            for (int c = 0; c < table.Length; ++c)
            {
                ScriptFixture.Fresh();
                TapControl control = GestureControl("Gesture Taker");
                control.zoomEpsilon = 50f;
                yield return 1;
                for (int i = 0; i < table[c].Length; ++i)
                {
                    foreach (Event e in table[c][i].events)
                        ScriptFixture.Finger(e.finger, e.phase, e.at);
                    yield return 1;
                    Assert.Equal(table[c][i].expected, control.state, names[c] + ", frame " + (i + 1));
                }
                Assert.Equal(0, Input.touchCount, "every finger lifted, " + names[c]);
                Assert.Equal("-1 -1", control.fingerDown[0] + " " + control.fingerDown[1], "no fingers kept, " + names[c]);
            }
            ScriptFixture.Fresh();
        }

        [CorvaTest]
        public static IEnumerator ATwistMovesTheYawTargetAroundTheCircleAndAPinchZooms()
        {
            ScriptFixture.Fresh();
            TapControl control = GestureControl("Gesture Taker");
            yield return 1;
            control.rotationTarget = 359f;
            ScriptFixture.Finger(1, kDown, new Vector2(375f, 600f));
            yield return 1;
            ScriptFixture.Finger(2, kDown, new Vector2(575f, 600f));
            yield return 1;
            // Clockwise on the screen: 2 degrees to start turning, then 3 more turn the target by 3.
            Event start = Turned(kMove, -2f);
            ScriptFixture.Finger(2, kMove, start.at);
            yield return 1;
            Assert.Equal(Rotating, control.state, "turning");
            Assert.Equal(359f, control.rotationTarget, "the frame that chose the gesture does not turn");
            Event further = Turned(kMove, -5f);
            ScriptFixture.Finger(2, kMove, further.at);
            yield return 1;
            Assert.Near(2, control.rotationTarget, 0.05, "359 + 3 wraps to 2");
            Event back = Turned(kMove, -1f);
            ScriptFixture.Finger(2, kMove, back.at);
            yield return 1;
            Assert.Near(358, control.rotationTarget, 0.05, "4 back the other way wraps below 0 to 358");
            ScriptFixture.Finger(1, kUp, new Vector2(375f, 600f));
            ScriptFixture.Finger(2, kUp, back.at);
            yield return 2;
            Assert.Equal(Idle, control.state, "all fingers up");

            // A pinch: the fingers 150 apart, then 200 (zooming), then 220: 20 more pixels at rate 0.5.
            ZoomCamera zoom = control.zoomCamera;
            zoom.zoom = 0f;
            ScriptFixture.Finger(3, kDown, new Vector2(300f, 600f));
            yield return 1;
            ScriptFixture.Finger(4, kDown, new Vector2(450f, 600f));
            yield return 1;
            ScriptFixture.Finger(4, kMove, new Vector2(500f, 600f));
            yield return 1;
            Assert.Equal(Zooming, control.state, "pinching");
            float before = zoom.zoom;
            ScriptFixture.Finger(4, kMove, new Vector2(520f, 600f));
            yield return 1;
            Assert.Near(before + 20f * 0.5f * Time.deltaTime, zoom.zoom, 2e-3, "zoom grows by the distance's change x rate x dt");
            ScriptFixture.Finger(3, kUp, new Vector2(300f, 600f));
            ScriptFixture.Finger(4, kUp, new Vector2(520f, 600f));
            yield return 2;
            ScriptFixture.Fresh();
        }

        sealed class Walk
        {
            public RecordingTapControl control;
            public Camera camera;
            public GameObject walker;
        }

        // A walker on the floor at the origin and a camera above and behind it looking down at 45
        // degrees, its zoom camera at rest.
        static Walk BuildWalk()
        {
            Walk walk = new Walk();
            ScriptFixture.Floor();
            GameObject cameraObject = ScriptFixture.Make("TapCamera", new Vector3(0f, 10f, -10f));
            cameraObject.transform.rotation = Quaternion.AngleAxis(45f, Vector3.right);
            walk.camera = (Camera)cameraObject.AddComponent(typeof(Camera));
            cameraObject.AddComponent(typeof(ZoomCamera));
            walk.walker = ScriptFixture.Make("Walker", new Vector3(0f, ScriptFixture.kStand, 0f));
            walk.walker.AddComponent(typeof(CharacterController));
            walk.control = (RecordingTapControl)walk.walker.AddComponent(typeof(RecordingTapControl));
            walk.control.cameraObject = cameraObject;
            walk.control.speed = 2f;
            return walk;
        }

        static float GroundDistance(Vector3 a, Vector3 b)
        {
            a.y = 0f;
            b.y = 0f;
            return Vector3.Distance(a, b);
        }

        [CorvaTest]
        public static IEnumerator AFingerHeldOnTheGroundWalksTheCharacterThereAndItStopsWithinAUnit()
        {
            ScriptFixture.Fresh();
            Walk walk = BuildWalk();
            yield return 3;
            Assert.True(walk.control.viewCamera == walk.camera, "the camera object's camera casts the rays");
            Vector3 goal = new Vector3(3f, 0f, 4f);
            Vector3 screen = walk.camera.WorldToScreenPoint(goal);
            Vector2 at = new Vector2(screen.x, screen.y);
            ScriptFixture.Finger(1, kDown, at);
            int frames = 0;
            while (walk.control.state != Moving && frames < 60)
            {
                yield return 1;
                ++frames;
            }
            Assert.Equal(Moving, walk.control.state, "a walk after 0.25 s");
            yield return 1;
            Assert.Near(goal.x, walk.control.targetLocation.x, 1e-2, "the ground point under the finger, x");
            Assert.Near(goal.z, walk.control.targetLocation.z, 1e-2, "the ground point under the finger, z");
            Assert.True(walk.control.moving, "walking");
            walk.control.moves.Clear();
            yield return 1;
            Vector3 step = walk.control.moves[0];
            Vector3 toGoal = goal - walk.walker.transform.position;
            toGoal.y = 0f;
            float speed = new Vector2(step.x, step.z).magnitude / Time.deltaTime;
            Assert.Near(2, speed, 1e-3, "at its speed");
            Assert.True(Vector3.Dot(new Vector3(step.x, 0f, step.z).normalized, toGoal.normalized) > 0.999f, "towards the goal");
            Assert.True(Vector3.Dot(walk.walker.transform.forward, toGoal.normalized) > 0.999f, "facing it");
            for (int i = 0; i < 300 && GroundDistance(walk.walker.transform.position, goal) >= 1f; ++i)
                yield return 1;
            Assert.True(GroundDistance(walk.walker.transform.position, goal) < 1f, "arrived within a unit");
            ScriptFixture.Finger(1, kUp, at);
            yield return 2;
            Assert.False(walk.control.moving, "stopped");
            Vector3 stopped = walk.walker.transform.position;
            yield return 10;
            Assert.True(GroundDistance(walk.walker.transform.position, stopped) < 1e-3f, "and stays");
            Assert.True(GroundDistance(stopped, goal) < 1f, "within a unit of the goal: " + GroundDistance(stopped, goal));
            ScriptFixture.Fresh();
        }

        [CorvaTest]
        public static IEnumerator ATapOnTheCharacterKeepsTheTargetAndTheRestOfTheWayEndsTheWalk()
        {
            ScriptFixture.Fresh();
            Walk walk = BuildWalk();
            yield return 3;
            // An earlier walk ended 0.6 short of its target, to the right.
            Vector3 standing = walk.walker.transform.position;
            Vector3 target = standing + new Vector3(0.6f, 0f, 0f);
            walk.control.targetLocation = target;
            Vector3 screen = walk.camera.WorldToScreenPoint(standing);
            Vector2 at = new Vector2(screen.x, screen.y);
            ScriptFixture.Finger(1, kDown, at);
            yield return 1;
            walk.control.moves.Clear();
            ScriptFixture.Finger(1, kUp, at);
            yield return 1;
            Assert.Equal(Moving, walk.control.state, "the short tap walks");
            Assert.Equal(ScriptFixture.Text(target), ScriptFixture.Text(walk.control.targetLocation),
                "the character itself is within a unit: no new target");
            Assert.False(walk.control.moving, "the rest of the way, under a unit, ends the walk");
            Assert.Near(0.6 * Time.deltaTime, walk.control.moves[0].x, 1e-4, "and is walked this frame");
            walk.control.moves.Clear();
            yield return 1;
            Assert.Near(0, walk.control.moves[0].x, 1e-6, "then nothing");
            ScriptFixture.Fresh();
        }

        [CorvaTest]
        public static IEnumerator ThePivotsYawEasesTowardsTheTarget()
        {
            ScriptFixture.Fresh();
            TapControl control = GestureControl("Gesture Taker");
            GameObject pivot = ScriptFixture.Make("Pivot");
            pivot.transform.rotation = Quaternion.AngleAxis(20f, Vector3.right);
            control.cameraPivot = pivot.transform;
            control.rotationTarget = 90f;
            yield return 1;
            float velocity = 0f;
            float expected = Mathf.SmoothDampAngle(0f, 90f, ref velocity, 0.3f);
            Assert.Near(expected, pivot.transform.eulerAngles.y, 1e-3, "one step of the 0.3 s smoothing");
            Assert.Near(20, pivot.transform.eulerAngles.x, 1e-3, "the pitch stays");
            yield return 180;
            Assert.Near(90, pivot.transform.eulerAngles.y, 1e-2, "there after 3 s");
            ScriptFixture.Fresh();
        }

        sealed class Zoom
        {
            public ZoomCamera zoom;
            public Transform camera;
        }

        // A pivot at the character (the origin) with the camera 10 behind it looking along +z.
        static Zoom BuildZoom()
        {
            Zoom rig = new Zoom();
            GameObject pivot = ScriptFixture.Make("Pivot");
            GameObject character = ScriptFixture.Make("Character");
            GameObject cameraObject = ScriptFixture.Make("ZoomedCamera");
            cameraObject.transform.parent = pivot.transform;
            cameraObject.transform.localPosition = new Vector3(0f, 0f, -10f);
            rig.zoom = (ZoomCamera)cameraObject.AddComponent(typeof(ZoomCamera));
            rig.zoom.origin = character.transform;
            rig.camera = cameraObject.transform;
            return rig;
        }

        [CorvaTest]
        public static IEnumerator AnObstaclePullsTheZoomCameraInAtOnceAndItEasesBackOverTheSeekTime()
        {
            ScriptFixture.Fresh();
            Zoom rig = BuildZoom();
            yield return 2;
            Assert.Equal(0f, rig.zoom.currentZoom, "no obstacle: at rest");
            Assert.Near(-10, rig.camera.localPosition.z, 1e-5, "at rest");
            Assert.Equal(1f, rig.zoom.seekTime, "the default seek time");
            Assert.Equal("-5 5", rig.zoom.zoomMin + " " + rig.zoom.zoomMax, "the default limits");

            // Layers 2 and 8 are not in the line test; any other layer pulls the camera in.
            GameObject wall = ScriptFixture.Box("Wall", new Vector3(0f, 0f, -8f), new Vector3(4f, 4f, 2f));
            foreach (int layer in new[] { 2, 8 })
            {
                wall.layer = layer;
                yield return 1;
                Assert.Equal(0f, rig.zoom.currentZoom, "a wall on layer " + layer + " is passed by");
            }
            wall.layer = 0;
            yield return 1;
            // The line from the character meets the wall's face at z = -7; one unit on along the view is
            // -6, 4 from the rest place.
            Assert.Near(4, rig.zoom.targetZoom, 1e-3, "one unit past the obstacle");
            Assert.Near(4, rig.zoom.currentZoom, 1e-3, "pulled in at once");
            Assert.Near(-6, rig.camera.localPosition.z, 1e-3, "in front of the wall");
            yield return 5;
            Assert.Near(4, rig.zoom.currentZoom, 1e-3, "held there");

            Object.DestroyImmediate(wall);
            yield return 1;
            float first = rig.zoom.currentZoom;
            Assert.True(first < 4f && first > 3.9f, "the way out starts slowly: " + first);
            yield return 59;
            float second = rig.zoom.currentZoom;
            Assert.True(second < 2f && second > 1f, "about the seek time later most of the way out: " + second);
            yield return 180;
            Assert.Near(0, rig.zoom.currentZoom, 0.05, "back at rest");
            Assert.Near(-10, rig.camera.localPosition.z, 0.05, "back at rest");
            ScriptFixture.Fresh();
        }

        [CorvaTest]
        public static IEnumerator TheZoomIsClampedAndSmoothZoomInEasesTheWayIn()
        {
            ScriptFixture.Fresh();
            Zoom rig = BuildZoom();
            rig.zoom.smoothZoomIn = true;
            yield return 2;
            rig.zoom.zoom = 12f;
            yield return 1;
            Assert.Equal(5f, rig.zoom.zoom, "12 clamped to the upper limit");
            Assert.True(rig.zoom.currentZoom > 0f && rig.zoom.currentZoom < 1f, "easing in: " + rig.zoom.currentZoom);
            yield return 240;
            Assert.Near(5, rig.zoom.currentZoom, 0.05, "there");
            Assert.Near(-5, rig.camera.localPosition.z, 0.05, "5 closer along the view");
            rig.zoom.zoom = -40f;
            yield return 1;
            Assert.Equal(-5f, rig.zoom.zoom, "-40 clamped to the lower limit");
            ScriptFixture.Fresh();
        }
    }
}
