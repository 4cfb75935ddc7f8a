// What the rigid body's overloads and calls do to a body on the physics layer: the same vector
// whether given as one or as three floats, force mode 0 where none is given, each force mode's
// step rule on a body of mass 2, torque in the body's own axes, velocity and position read back,
// gravity, constraint bits and kinematic moves at the next fixed step.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.PhysicsTests
{
    public static class RigidbodyOverloadTests
    {
        // A ball of mass 2 at rest at (x, 20, 0), out of every other test's way, without gravity.
        static Rigidbody Body(float x)
        {
            GameObject ball = GameObject.CreatePrimitive(0);
            ball.transform.position = new Vector3(x, 20, 0);
            Rigidbody body = (Rigidbody)ball.AddComponent(typeof(Rigidbody));
            body.useGravity = false;
            Native.SetRigidbodyMass(body, 2f);
            return body;
        }

        struct Row
        {
            public string Call;
            public Action<Rigidbody> Run;
            public double Velocity;
            public Row(string call, Action<Rigidbody> run, double velocity) { Call = call; Run = run; Velocity = velocity; }
        }

        // F = (0, 10, 0) on m = 2 over one fixed step dt: a force gives F / m * dt, an impulse F / m,
        // a velocity change F, an acceleration F * dt; a mode the body does not know is a force.
        // Forces are cleared after the step they act in, so later steps keep the velocity.
        [CorvaTest]
        public static IEnumerator EachOverloadPassesItsVectorAndMode()
        {
            double dt = Time.fixedDeltaTime;
            Vector3 f = new Vector3(0, 10, 0);
            Row[] rows = {
                new Row("AddForce(0, 10, 0)", b => b.AddForce(0, 10, 0), 10 / 2.0 * dt),
                new Row("AddForce(vector)", b => b.AddForce(f), 10 / 2.0 * dt),
                new Row("AddForce(vector, 1)", b => b.AddForce(f, 1), 10 / 2.0),
                new Row("AddForce(0, 10, 0, 2)", b => b.AddForce(0, 10, 0, 2), 10),
                new Row("AddForce(vector, 3)", b => b.AddForce(f, 3), 10 * dt),
                new Row("AddForce(vector, 5)", b => b.AddForce(f, 5), 10 / 2.0 * dt),
                new Row("AddForce(vector, -7)", b => b.AddForce(f, -7), 10 / 2.0 * dt),
                new Row("AddForce(vector, int.MaxValue)", b => b.AddForce(f, int.MaxValue), 10 / 2.0 * dt),
            };
            List<Rigidbody> bodies = new List<Rigidbody>();
            for (int i = 0; i < rows.Length; ++i)
                bodies.Add(Body(10 * (i + 1)));
            yield return null;
            for (int i = 0; i < rows.Length; ++i)
                rows[i].Run(bodies[i]);
            yield return 3;
            List<string> failures = new List<string>();
            for (int i = 0; i < rows.Length; ++i)
            {
                Vector3 v = bodies[i].velocity;
                if (Math.Abs(v.y - rows[i].Velocity) > 1e-5 || v.x != 0 || v.z != 0)
                    failures.Add(rows[i].Call + ": expected (0, " + rows[i].Velocity + ", 0), got " + Recorded.Text(v));
                CorvaEngine.Object.DestroyImmediate(bodies[i].gameObject);
            }
            if (failures.Count > 0)
                Assert.Fail(string.Join("\n", failures.ToArray()));
        }

        // A body turned 90 degrees about y has its own x axis along world -z: a local spin about x
        // (a torque in plain force mode, the only one this overload has) turns it about world -z, so its up axis leans toward +x and stays out of z.
        [CorvaTest]
        public static IEnumerator ARelativeTorqueActsAboutTheBodysOwnAxis()
        {
            Rigidbody body = Body(-10);
            body.transform.rotation = Quaternion.Euler(0, 90, 0);
            yield return null;
            body.AddRelativeTorque(new Vector3(20, 0, 0));
            yield return 5;
            Vector3 up = body.transform.up;
            CorvaEngine.Object.DestroyImmediate(body.gameObject);
            Assert.True(up.x > 0.01f, "the up axis did not lean toward +x: " + Recorded.Text(up));
            Assert.Near(0, up.z, 1e-4, "the up axis left the x-y plane: " + Recorded.Text(up));
        }

        [CorvaTest]
        public static IEnumerator VelocityAndPositionReadBackAsSet()
        {
            Rigidbody body = Body(-20);
            body.velocity = new Vector3(1, -2, 3);
            body.position = new Vector3(-20, 30, 4);
            Vector3 v = body.velocity, p = body.position;
            yield return null;
            CorvaEngine.Object.DestroyImmediate(body.gameObject);
            Assert.Equal(1f, v.x); Assert.Equal(-2f, v.y); Assert.Equal(3f, v.z);
            Assert.Equal(-20f, p.x); Assert.Equal(30f, p.y); Assert.Equal(4f, p.z);
        }

        // With gravity on, the first step gives v = g * dt downwards; without it the body stays put.
        [CorvaTest]
        public static IEnumerator GravityActsOnlyWhenUsed()
        {
            Rigidbody falling = Body(-30), floating = Body(-40);
            falling.useGravity = true;
            bool readBack = falling.useGravity && !floating.useGravity;
            yield return null;
            float before = falling.velocity.y;
            float steps = 0;
            while (falling.velocity.y == before && steps < 10)
            {
                ++steps;
                yield return null;
            }
            Vector3 g = Physics.gravity;
            Vector3 v = falling.velocity, still = floating.velocity;
            CorvaEngine.Object.DestroyImmediate(falling.gameObject);
            CorvaEngine.Object.DestroyImmediate(floating.gameObject);
            Assert.True(readBack, "useGravity did not read back");
            Assert.True(v.y < 0 && Math.Abs(v.y / (g.y * Time.fixedDeltaTime) - Math.Round(v.y / (g.y * Time.fixedDeltaTime))) < 1e-3,
                        "a falling body's velocity is not a whole number of steps of g * dt: " + Recorded.Text(v));
            Assert.Equal(0f, still.y, "a body without gravity moved");
        }

        // Frozen position y (bit 4) keeps a velocity change along y from acting; frozen x (bit 2)
        // does not; bits outside the frozen mask are dropped.
        [CorvaTest]
        public static IEnumerator ConstraintBitsFreezeTheirAxes()
        {
            Rigidbody frozenY = Body(-50), frozenX = Body(-60), high = Body(-70);
            frozenY.constraints = 4;
            frozenX.constraints = 2;
            high.constraints = int.MinValue;
            yield return null;
            foreach (Rigidbody b in new[] { frozenY, frozenX, high })
                b.AddForce(0, 10, 0, 2);
            yield return 2;
            float y1 = frozenY.velocity.y, y2 = frozenX.velocity.y, y3 = high.velocity.y;
            float at = frozenY.position.y;
            foreach (Rigidbody b in new[] { frozenY, frozenX, high })
                CorvaEngine.Object.DestroyImmediate(b.gameObject);
            Assert.Equal(0f, y1, "frozen y moved");
            Assert.Equal(20f, at, "frozen y's position");
            Assert.Equal(10f, y2, "frozen x kept y from moving");
            Assert.Equal(10f, y3, "int.MinValue froze an axis");
        }

        // A kinematic body's moves are targets for the next fixed step, not jumps.
        [CorvaTest]
        public static IEnumerator MovesTakeEffectAtTheNextStep()
        {
            Rigidbody body = Body(-80);
            body.isKinematic = true;
            yield return null;
            body.MovePosition(new Vector3(-80, 25, 1));
            body.MoveRotation(Quaternion.Euler(0, 90, 0));
            Vector3 right = body.position;
            yield return 2;
            Vector3 after = body.transform.position;
            Vector3 forward = body.transform.forward;
            CorvaEngine.Object.DestroyImmediate(body.gameObject);
            Assert.Equal(20f, right.y, "the move acted before the step");
            Assert.Near(25, after.y, 1e-4, "position after the step");
            Assert.Near(1, after.z, 1e-4, "position after the step");
            Assert.Near(1, forward.x, 1e-4, "turned 90 degrees about y after the step: " + Recorded.Text(forward));
        }
    }
}
