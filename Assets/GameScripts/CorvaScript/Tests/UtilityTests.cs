// The camera and object utilities: following in x and y only, pinning with the facing, the
// rotation limits on one axis, the tilt-rolled ball on a real rigid body turning by the ground it
// covers, and the oblique projection worked out here from the perspective matrix.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace CorvaScriptTests
{
    public static class UtilityTests
    {
        [CorvaTest]
        public static IEnumerator SmoothFollow2DFollowsInXAndYAndNeverTouchesZ()
        {
            ScriptFixture.Fresh();
            GameObject target = ScriptFixture.Make("Target", new Vector3(4f, -2f, 9f));
            GameObject follower = ScriptFixture.Make("Follower", new Vector3(0f, 0f, -3f));
            SmoothFollow2D follow = (SmoothFollow2D)follower.AddComponent(typeof(SmoothFollow2D));
            follow.target = target.transform;
            Assert.Equal(0.3f, follow.smoothTime, "the default smoothing time");
            yield return 1;
            float vx = 0f, vy = 0f;
            float x = Mathf.SmoothDamp(0f, 4f, ref vx, 0.3f);
            float y = Mathf.SmoothDamp(0f, -2f, ref vy, 0.3f);
            Vector3 at = follower.transform.position;
            Assert.Near(x, at.x, 1e-5, "x, one smoothing step");
            Assert.Near(y, at.y, 1e-5, "y, one smoothing step");
            Assert.Equal(-3f, at.z, "z untouched");
            bool overshot = false;
            for (int i = 0; i < 180; ++i)
            {
                yield return 1;
                overshot |= follower.transform.position.x > 4.001f || follower.transform.position.y < -2.001f;
                Assert.Equal(-3f, follower.transform.position.z, "z untouched, frame " + i);
            }
            Assert.False(overshot, "a standing target is met without overshooting");
            Assert.Near(4, follower.transform.position.x, 1e-3, "on the target, x");
            Assert.Near(-2, follower.transform.position.y, 1e-3, "on the target, y");
            ScriptFixture.Fresh();
        }

        [CorvaTest]
        public static IEnumerator FollowTransformPinsThePositionAndTheFacingWhenAsked()
        {
            ScriptFixture.Fresh();
            GameObject target = ScriptFixture.Make("Target", new Vector3(1f, 2f, 3f));
            target.transform.rotation = Quaternion.AngleAxis(90f, Vector3.up);
            GameObject pinned = ScriptFixture.Make("Pinned");
            FollowTransform follow = (FollowTransform)pinned.AddComponent(typeof(FollowTransform));
            follow.target = target.transform;
            yield return 1;
            Assert.Equal("1.0000 2.0000 3.0000", ScriptFixture.Text(pinned.transform.position), "on the target");
            Assert.Equal("0.0000 0.0000 1.0000", ScriptFixture.Text(pinned.transform.forward), "its own facing kept");
            follow.faceForward = true;
            target.transform.position = new Vector3(-1f, 0f, 0f);
            yield return 1;
            Assert.Equal("-1.0000 0.0000 0.0000", ScriptFixture.Text(pinned.transform.position), "followed");
            Assert.Equal("1.0000 0.0000 0.0000", ScriptFixture.Text(pinned.transform.forward), "facing as the target");
            follow.target = null;
            yield return 1;
            Assert.Equal("-1.0000 0.0000 0.0000", ScriptFixture.Text(pinned.transform.position), "no target: left where it is");
            ScriptFixture.Fresh();
        }

        [CorvaTest]
        public static IEnumerator ARotationConstraintSnapsToTheNearerLimit()
        {
            ScriptFixture.Fresh();
            GameObject turned = ScriptFixture.Make("Turned");
            RotationConstraint constraint = (RotationConstraint)turned.AddComponent(typeof(RotationConstraint));
            constraint.axis = ConstraintAxis.Y;
            constraint.min = -30f;
            constraint.max = 30f;
            yield return 1;
            Assert.Equal("0 1 0", constraint.rotateAround.x + " " + constraint.rotateAround.y + " " + constraint.rotateAround.z, "about y");
            Assert.Equal(60f, constraint.range, "the range");
            // Turned to, expected after the step (as a signed angle).
            float[][] table = { new[] { 40f, 30f }, new[] { -45f, -30f }, new[] { 20f, 20f }, new[] { -29f, -29f }, new[] { 100f, 30f }, new[] { -170f, -30f } };
            foreach (float[] row in table)
            {
                turned.transform.localRotation = Quaternion.AngleAxis(row[0], Vector3.up);
                yield return 1;
                Vector3 angles = turned.transform.localEulerAngles;
                Assert.Near(row[1], Mathf.DeltaAngle(0f, angles.y), 1e-2, "turned to " + row[0]);
                Assert.Near(0, Mathf.DeltaAngle(0f, angles.x), 1e-2, "x untouched, turned to " + row[0]);
                Assert.Near(0, Mathf.DeltaAngle(0f, angles.z), 1e-2, "z untouched, turned to " + row[0]);
            }
            ScriptFixture.Fresh();
        }

        // The turn since the last frame about a world axis, signed by it (degrees).
        static float TurnAbout(Quaternion from, Quaternion to, Vector3 axis)
        {
            Quaternion delta = to * Quaternion.Inverse(from);
            float angle = Quaternion.Angle(from, to);
            Vector3 vector = new Vector3(delta.x, delta.y, delta.z);
            float along = Vector3.Dot(vector, axis) * (delta.w < 0f ? -1f : 1f);
            return along < 0f ? -angle : angle;
        }

        [CorvaTest]
        public static IEnumerator ARolledBallTurnsOnceForEveryCircumferenceItCovers()
        {
            // Along +x it turns -360 degrees about the world's z; along +z +360 about x.
            Vector3[] directions = { new Vector3(1f, 0f, 0f), new Vector3(0f, 0f, 1f) };
            Vector3[] axes = { new Vector3(0f, 0f, 1f), new Vector3(1f, 0f, 0f) };
            float[] expected = { -360f, 360f };
            for (int c = 0; c < directions.Length; ++c)
            {
                ScriptFixture.Fresh();
                GameObject ball = GameObject.CreatePrimitive(0);
                ScriptFixture.Keep(ball);
                ball.name = "Ball";
                ball.transform.position = new Vector3(0f, 5f, 0f);
                ball.transform.localScale = new Vector3(0.8f, 0.8f, 0.8f);
                Rigidbody body = (Rigidbody)ball.AddComponent(typeof(Rigidbody));
                body.useGravity = false;
                TiltRollBall roll = (TiltRollBall)ball.AddComponent(typeof(TiltRollBall));
                yield return 1;
                float circumference = 2f * (float)System.Math.PI * 0.4f;
                Assert.Near(circumference, roll.circumference, 1e-4, "2 pi times the collider's x extent");
                // One circumference a second for a second, the physics moving the body.
                body.velocity = directions[c] * circumference;
                Vector3 start = ball.transform.position;
                Quaternion last = ball.transform.rotation;
                float turned = 0f;
                for (int i = 0; i < 60; ++i)
                {
                    yield return 1;
                    turned += TurnAbout(last, ball.transform.rotation, axes[c]);
                    last = ball.transform.rotation;
                }
                body.velocity = Vector3.zero;
                yield return 1;
                turned += TurnAbout(last, ball.transform.rotation, axes[c]);
                float covered = Vector3.Dot(ball.transform.position - start, directions[c]);
                Assert.True(covered > 0.9f * circumference && covered < 1.1f * circumference, "about one circumference: " + covered);
                Assert.Near(expected[c] * covered / circumference, turned, 0.5, "the turn for the ground covered, along " + directions[c]);
            }
            ScriptFixture.Fresh();
        }

        [CorvaTest]
        public static IEnumerator TheTiltPushesTheBallWithItsForceMultiplier()
        {
            ScriptFixture.Fresh();
            GameObject ball = GameObject.CreatePrimitive(0);
            ScriptFixture.Keep(ball);
            ball.transform.position = new Vector3(0f, 5f, 0f);
            Rigidbody body = (Rigidbody)ball.AddComponent(typeof(Rigidbody));
            body.useGravity = false;
            TiltRollBall roll = (TiltRollBall)ball.AddComponent(typeof(TiltRollBall));
            roll.forceMultiplier = 600f;
            roll.force = new Vector3(0f, 0.25f, 0f);
            // Tilted: x = 0.5 pushes along +z, y = -0.5 along +x.
            ScriptFixture.Tilt(0.5f, -0.5f, -0.7f);
            yield return 30;
            Assert.Equal("0.5 0.25 0.5", roll.force.x + " " + roll.force.y + " " + roll.force.z, "(-a.y, its own y, a.x)");
            Vector3 v = body.velocity;
            Assert.True(v.x > 0.1f && v.z > 0.1f, "pushed along +x and +z: " + ScriptFixture.Text(v));
            Assert.Near(v.x, v.z, 1e-3 + 1e-3 * v.x, "equally");
            Assert.Near(v.x / 2f, v.y, 1e-3 + 1e-3 * v.x, "the scene's y of 0.25 pushes too, at half the others");
            // Each fixed step of 0.02 s adds force x 600 x 0.02 s over the unit mass for 0.02 s.
            float steps = v.x / (0.5f * 600f * 0.02f * 0.02f);
            Assert.Near(System.Math.Round(steps), steps, 1e-2, "a whole number of fixed steps: " + steps);
            Assert.True(steps >= 20f && steps <= 30f, "about half a second of them: " + steps);
            ScriptFixture.Fresh();
        }

        // A perspective matrix of the camera kind (view space looks down -z, depth -1 at near, 1 at far).
        static Matrix4x4 Perspective(double fieldOfView, double aspect, double near, double far)
        {
            double f = 1.0 / System.Math.Tan(fieldOfView * System.Math.PI / 360.0);
            Matrix4x4 p = new Matrix4x4();
            p.m00 = (float)(f / aspect);
            p.m11 = (float)f;
            p.m22 = (float)((far + near) / (near - far));
            p.m23 = (float)(2.0 * far * near / (near - far));
            p.m32 = -1f;
            return p;
        }

        static double Depth(Matrix4x4 m, double x, double y, double z)
        {
            double clipZ = m.m20 * x + m.m21 * y + m.m22 * z + m.m23;
            double clipW = m.m30 * x + m.m31 * y + m.m32 * z + m.m33;
            return clipZ / clipW;
        }

        [CorvaTest]
        public static void TheObliqueMatrixPutsTheClipPlaneAtDepthMinusOne()
        {
            ScriptFixture.Fresh();
            GameObject holder = ScriptFixture.Make("Clipper");
            ObliqueClipPlane clip = (ObliqueClipPlane)holder.AddComponent(typeof(ObliqueClipPlane));
            const double fov = 60, aspect = 1.5, near = 0.3, far = 100;
            Matrix4x4 p = Perspective(fov, aspect, near, far);
            // A camera 5 above the ground looking level: the ground plane y = -5 in view space, its
            // normal down, is (0, -1, 0, -5).
            Vector4 plane = new Vector4(0f, -1f, 0f, -5f);
            Matrix4x4 oblique = clip.CalculateObliqueMatrix(p, plane);

            // Worked here: q = inverse(P) (sign x, sign y, 1, 1) of a perspective matrix is
            // (sx a / f, sy / f, -1, (1 + A) / B) with A and B the third row's terms; c' = c 2 / (c . q).
            double f = 1.0 / System.Math.Tan(fov * System.Math.PI / 360.0);
            double A = (far + near) / (near - far), B = 2.0 * far * near / (near - far);
            double[] q = { 1.0 * aspect / f, -1.0 / f, -1.0, (1.0 + A) / B };
            double[] c = { 0, -1, 0, -5 };
            double dot = c[0] * q[0] + c[1] * q[1] + c[2] * q[2] + c[3] * q[3];
            double[] scaled = new double[4];
            for (int i = 0; i < 4; ++i)
                scaled[i] = c[i] * 2.0 / dot;
            // Elements 2, 6, 10, 14 become c' less elements 3, 7, 11, 15.
            double[] fourth = { p[3], p[7], p[11], p[15] };
            int[] third = { 2, 6, 10, 14 };
            for (int i = 0; i < 4; ++i)
                Assert.Near(scaled[i] - fourth[i], oblique[third[i]], 1e-4 * System.Math.Max(1.0, System.Math.Abs(scaled[i])), "element " + third[i]);
            for (int i = 0; i < 16; ++i)
            {
                if (i % 4 != 2)
                    Assert.Equal(p[i], oblique[i], "element " + i + " kept");
            }

            // Points on the plane at depth -1; above it (between the camera and the plane) in front of
            // the near end; below it, in the view, inside the depth range.
            double[][] onPlane = { new[] { 0.0, -5.0, -10.0 }, new[] { 3.0, -5.0, -20.0 }, new[] { -8.0, -5.0, -60.0 } };
            foreach (double[] v in onPlane)
                Assert.Near(-1, Depth(oblique, v[0], v[1], v[2]), 1e-4, "on the plane at z " + v[2]);
            double[][] above = { new[] { 0.0, -4.0, -10.0 }, new[] { 0.0, -1.0, -20.0 }, new[] { 1.0, 2.0, -50.0 } };
            foreach (double[] v in above)
                Assert.True(Depth(oblique, v[0], v[1], v[2]) < -1.0, "above the plane, y " + v[1] + " z " + v[2]);
            double[][] below = { new[] { 0.0, -6.0, -10.0 }, new[] { 0.0, -9.0, -20.0 }, new[] { 2.0, -12.0, -30.0 } };
            foreach (double[] v in below)
            {
                double d = Depth(oblique, v[0], v[1], v[2]);
                Assert.True(d > -1.0 && d <= 1.0, "below the plane, y " + v[1] + " z " + v[2] + ": " + d);
            }
            ScriptFixture.Fresh();
        }

        [CorvaTest]
        public static IEnumerator BeforeCullingTheCamerasProjectionClipsAtTheSourcesHeight()
        {
            ScriptFixture.Fresh();
            GameObject cameraObject = ScriptFixture.Make("ClipCamera", new Vector3(0f, 5f, 0f));
            Camera view = (Camera)cameraObject.AddComponent(typeof(Camera));
            GameObject source = ScriptFixture.Make("Water", new Vector3(7f, 0f, 3f));
            ObliqueClipPlane clip = (ObliqueClipPlane)cameraObject.AddComponent(typeof(ObliqueClipPlane));
            clip.clipPlaneSource = source.transform;
            yield return 2;
            Matrix4x4 projection = view.projectionMatrix;
            // A world point on y = 0 in front of the camera (which looks along +z, view z = -world z).
            Matrix4x4 toView = view.worldToCameraMatrix;
            foreach (Vector3 world in new[] { new Vector3(0f, 0f, 10f), new Vector3(2f, 0f, 30f) })
            {
                Vector3 v = toView.MultiplyPoint(world);
                Assert.Near(-1, Depth(projection, v.x, v.y, v.z), 1e-3, "the ground's height is the near plane at " + world.z);
            }
            Vector3 high = toView.MultiplyPoint(new Vector3(0f, 2f, 10f));
            Assert.True(Depth(projection, high.x, high.y, high.z) < -1.0, "above the ground: clipped");
            // Frame after frame it stays the same plane, and follows the source.
            yield return 3;
            Matrix4x4 again = view.projectionMatrix;
            for (int i = 0; i < 16; ++i)
                Assert.Near(projection[i], again[i], 1e-4 * System.Math.Max(1.0, System.Math.Abs(projection[i])), "element " + i + " kept from frame to frame");
            source.transform.position = new Vector3(0f, -2f, 0f);
            cameraObject.transform.position = new Vector3(1f, 8f, -4f);
            cameraObject.transform.rotation = Quaternion.AngleAxis(30f, Vector3.up) * Quaternion.AngleAxis(25f, Vector3.right);
            yield return 1;
            toView = view.worldToCameraMatrix;
            Vector3 lower = toView.MultiplyPoint(new Vector3(3f, -2f, 10f));
            Matrix4x4 moved = view.projectionMatrix;
            Assert.Near(-1, Depth(moved, lower.x, lower.y, lower.z), 1e-3, "moved with the source");
            // The same as built on the camera's own projection, though it started from last frame's.
            view.ResetProjectionMatrix();
            Matrix4x4 own = view.projectionMatrix;
            // The plane through the source with its normal down, in the turned camera's view space.
            Vector3 n = toView.MultiplyVector(new Vector3(0f, -1f, 0f)).normalized;
            Vector3 at = toView.MultiplyPoint(source.transform.position);
            Vector4 plane = new Vector4(n.x, n.y, n.z, -Vector3.Dot(n, at));
            Matrix4x4 fresh = clip.CalculateObliqueMatrix(own, plane);
            for (int i = 0; i < 16; ++i)
                Assert.Near(fresh[i], moved[i], 1e-4 * System.Math.Max(1.0, System.Math.Abs(fresh[i])), "element " + i + " from the camera's own projection");
            ScriptFixture.Fresh();
        }
    }
}
