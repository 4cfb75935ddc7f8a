// The queries and bodies on the physics layer, in scenes of primitives worked by hand: a unit
// cube's box collider and a sphere collider hit at the analytic distances, the default mask's
// layer 2, every hit of RaycastAll, the body's transform for a child collider, a force over one
// fixed step, a kinematic body that ignores forces, the 2D query and a 2D collider's body, and bad
// rays answered with no hit. Marked until the physics layers register their calls.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.PhysicsTests
{
    public static class PhysicsSceneTests
    {
        const int kSphere = 0, kCube = 3;
        const string kRaycast = "CorvaEngine.Physics::INTERNAL_CALL_Internal_Raycast";

        // A primitive with its collider at the position; the cube is 1 x 1 x 1, the sphere's
        // radius 0.5 unless set.
        static GameObject Make(int shape, Vector3 position)
        {
            GameObject made = GameObject.CreatePrimitive(shape);
            made.transform.position = position;
            return made;
        }

        static void Remove(params GameObject[] objects)
        {
            foreach (GameObject o in objects)
                CorvaEngine.Object.DestroyImmediate(o);
        }

        static void Hits(string what, bool hit, RaycastHit record, float distance, List<string> failures)
        {
            if (!hit)
                failures.Add(what + ": no hit");
            else if (Math.Abs(record.distance - distance) > 1e-4)
                failures.Add(what + ": expected distance " + Recorded.Text(distance) + ", got " + Recorded.Text(record.distance));
        }

        static void Report(List<string> failures)
        {
            if (failures.Count > 0)
                Assert.Fail(string.Join("\n", failures.ToArray()));
        }

        [CorvaTest]
        [NeedsInternalCall(kRaycast)]
        [NeedsInternalCall("CorvaEngine.SphereCollider::set_radius")]
        public static IEnumerator RaysAndLinesHitABoxAndASphereAtTheAnalyticDistance()
        {
            GameObject box = Make(kCube, new Vector3(0, 0, 5));
            GameObject ball = Make(kSphere, new Vector3(3, 0, 5));
            ((SphereCollider)ball.collider).radius = 1.5f;
            yield return null;
            List<string> failures = new List<string>();
            RaycastHit hit;
            // The near face at z = 4.5.
            Hits("box, straight", Physics.Raycast(new Vector3(0.3f, 0.2f, 0), Vector3.forward, out hit), hit, 4.5f, failures);
            // Through the near face at height 0.45: 4.5 times the length of (0, 0.1, 1).
            Hits("box, slanted", Physics.Raycast(new Vector3(0, 0, 0), new Vector3(0, 0.1f, 1), out hit), hit,
                 4.5f * (float)Math.Sqrt(1.01), failures);
            // 0.9 off the centre line of a sphere of radius 1.5: 5 - Sqrt(1.5² - 0.9²) = 3.8.
            Hits("sphere, off centre", Physics.Raycast(new Ray(new Vector3(3, 0.9f, 0), Vector3.forward), out hit), hit, 3.8f, failures);
            Hits("line through the box", Physics.Linecast(new Vector3(0, 0, 0), new Vector3(0, 0, 10), out hit, -5), hit, 4.5f, failures);
            Hits("line through the sphere", Physics.Linecast(new Vector3(3, 0, 0), new Vector3(3, 0, 10), out hit, -5), hit, 3.5f,
                 failures);
            if (Physics.Linecast(new Vector3(0, 0, 0), new Vector3(0, 0, 4), out hit, -5))
                failures.Add("a line ending before the box hit it");
            if (Physics.Linecast(new Vector3(0, 0, 4.5f), new Vector3(0, 0, 4.5f), out hit, -1))
                failures.Add("a zero-length line hit");
            Remove(box, ball);
            Report(failures);
        }

        [CorvaTest]
        [NeedsInternalCall(kRaycast)]
        public static IEnumerator TheDefaultMaskMissesLayer2AndMinusOneHitsIt()
        {
            GameObject box = Make(kCube, new Vector3(0, 0, 5));
            box.layer = 2;
            yield return null;
            RaycastHit hit;
            bool byDefault = Physics.Raycast(Vector3.zero, Vector3.forward, out hit);
            bool byAll = Physics.Raycast(Vector3.zero, Vector3.forward, out hit, float.PositiveInfinity, -1);
            Remove(box);
            Assert.False(byDefault, "the default mask hit layer 2");
            Assert.True(byAll, "mask -1 missed layer 2");
            Assert.Near(4.5, hit.distance, 1e-4);
        }

        // A collider's own cast sees only that collider: the far box through the near one, on
        // layer 2 as well, its own distance limit, and nothing beside it.
        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.Collider::INTERNAL_CALL_Internal_Raycast")]
        public static IEnumerator AColliderCastSeesOnlyThatCollider()
        {
            GameObject near = Make(kCube, new Vector3(0, 0, 5));
            GameObject far = Make(kCube, new Vector3(0, 0, 10));
            far.layer = 2;
            yield return null;
            List<string> failures = new List<string>();
            Ray ahead = new Ray(Vector3.zero, Vector3.forward);
            RaycastHit hit;
            bool onFar = far.collider.Raycast(ahead, out hit, float.PositiveInfinity);
            Hits("the far box through the near one", onFar, hit, 9.5f, failures);
            if (onFar && hit.collider != far.collider)
                failures.Add("the far box's cast reported another collider");
            Hits("the near box", near.collider.Raycast(ahead, out hit, 100f), hit, 4.5f, failures);
            if (far.collider.Raycast(ahead, out hit, 9f))
                failures.Add("a cast of 9 reached the far box's face at 9.5");
            if (near.collider.Raycast(new Ray(new Vector3(2, 0, 0), Vector3.forward), out hit, 100f))
                failures.Add("a ray beside the near box hit it");
            if (near.collider.Raycast(new Ray(Vector3.zero, Vector3.zero), out hit, 100f))
                failures.Add("a zero direction hit");
            Remove(near, far);
            Report(failures);
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.Physics::INTERNAL_CALL_RaycastAll")]
        public static IEnumerator RaycastAllAnswersEveryHitWithItsOwnCollider()
        {
            GameObject near = Make(kCube, new Vector3(0, 0, 5));
            GameObject far = Make(kCube, new Vector3(0, 0, 10));
            GameObject aside = Make(kCube, new Vector3(4, 0, 7));
            yield return null;
            RaycastHit[] hits = Physics.RaycastAll(new Ray(Vector3.zero, Vector3.forward), float.PositiveInfinity, -5);
            RaycastHit[] none = Physics.RaycastAll(new Ray(Vector3.zero, new Vector3(0, 0, -1)), float.PositiveInfinity, -5);
            RaycastHit[] shortOnes = Physics.RaycastAll(new Ray(Vector3.zero, Vector3.forward), 6f, -5);
            List<string> failures = new List<string>();
            if (hits.Length != 2)
                failures.Add("expected 2 hits, got " + hits.Length);
            // The physics layer's report order is kept, whatever it is: each hit belongs to its own box.
            foreach (RaycastHit h in hits)
            {
                float expected = h.collider == near.collider ? 4.5f : h.collider == far.collider ? 9.5f : float.NaN;
                if (!(Math.Abs(h.distance - expected) <= 1e-4))
                    failures.Add("a hit at " + Recorded.Text(h.distance) + " on " + (h.collider ? h.collider.gameObject.transform.position.z.ToString() : "null"));
            }
            if (hits.Length == 2 && hits[0].collider == hits[1].collider)
                failures.Add("both hits on one box");
            if (none.Length != 0)
                failures.Add("a ray pointing away hit " + none.Length);
            if (shortOnes.Length != 1)
                failures.Add("a ray of length 6 hit " + shortOnes.Length + " boxes, expected the near one");
            Remove(near, far, aside);
            Report(failures);
        }

        [CorvaTest]
        [NeedsInternalCall(kRaycast)]
        [NeedsInternalCall("CorvaEngine.Collider::get_attachedRigidbody")]
        [NeedsInternalCall("CorvaEngine.Rigidbody::set_isKinematic")]
        public static IEnumerator AHitOnAChildColliderReportsTheBodysTransform()
        {
            GameObject holder = new GameObject("body");
            Rigidbody body = (Rigidbody)holder.AddComponent(typeof(Rigidbody));
            body.isKinematic = true;
            GameObject child = Make(kCube, new Vector3(0, 0, 5));
            child.transform.parent = holder.transform;
            GameObject loose = Make(kCube, new Vector3(3, 0, 5));
            yield return null;
            RaycastHit onChild, onLoose;
            bool hitChild = Physics.Raycast(Vector3.zero, Vector3.forward, out onChild);
            bool hitLoose = Physics.Raycast(new Vector3(3, 0, 0), Vector3.forward, out onLoose);
            try
            {
                Assert.True(hitChild && hitLoose, "a box was missed");
                Assert.True(onChild.collider.transform == child.transform, "the child's collider");
                Assert.True(onChild.rigidbody == body, "the body holding the child's collider");
                Assert.True(onChild.transform == holder.transform, "the body's transform");
                Assert.True(onLoose.rigidbody == null, "a collider of no body");
                Assert.True(onLoose.transform == loose.transform, "the collider's own transform without a body");
            }
            finally
            {
                Remove(holder, loose);
            }
        }

        [CorvaTest]
        [NeedsInternalCall(kRaycast)]
        [NeedsInternalCall("CorvaEngine.RaycastHit::INTERNAL_CALL_CalculateRaycastTexCoord")]
        public static IEnumerator ABoxColliderHitHasNoTextureCoordinates()
        {
            GameObject loose = Make(kCube, new Vector3(3, 0, 5));
            yield return null;
            RaycastHit onLoose;
            bool hitLoose = Physics.Raycast(new Vector3(3, 0, 0), Vector3.forward, out onLoose);
            Vector2 uv = hitLoose ? onLoose.textureCoord : new Vector2(-1, -1);
            Remove(loose);
            Assert.True(hitLoose, "the box was missed");
            Assert.Equal(0f, uv.x, "a box collider has no texture coordinates");
            Assert.Equal(0f, uv.y, "a box collider has no texture coordinates");
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.Rigidbody::INTERNAL_CALL_AddForce")]
        [NeedsInternalCall("CorvaEngine.Rigidbody::INTERNAL_get_velocity")]
        [NeedsInternalCall("CorvaEngine.Rigidbody::set_useGravity")]
        public static IEnumerator AForceActsForOneFixedStep()
        {
            GameObject ball = Make(kSphere, new Vector3(0, 20, 0));
            Rigidbody body = (Rigidbody)ball.AddComponent(typeof(Rigidbody));
            body.useGravity = false;
            yield return null;
            Assert.Equal(0f, body.velocity.y, "at rest before the force");
            body.AddForce(0, 10, 0);
            // The force acts in the next fixed step and is cleared after it, however many steps the
            // frames run: v = F / m * step, with the default mass of 1 (no member here sets it).
            for (int frame = 0; frame < 10 && body.velocity.y == 0f; ++frame)
                yield return null;
            Vector3 v = body.velocity;
            Remove(ball);
            Assert.Near(10.0 / 1.0 * Time.fixedDeltaTime, v.y, 1e-5);
            Assert.Equal(0f, v.x);
            Assert.Equal(0f, v.z);
        }

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.Rigidbody::INTERNAL_CALL_AddForce")]
        [NeedsInternalCall("CorvaEngine.Rigidbody::set_isKinematic")]
        public static IEnumerator AKinematicBodyIgnoresForces()
        {
            GameObject ball = Make(kSphere, new Vector3(0, 20, 0));
            Rigidbody body = (Rigidbody)ball.AddComponent(typeof(Rigidbody));
            body.isKinematic = true;
            yield return null;
            Vector3 before = body.velocity;
            body.AddForce(new Vector3(0, 100, 0));
            body.AddRelativeTorque(new Vector3(5, 0, 0));
            yield return 3;
            Vector3 after = body.velocity;
            Vector3 at = body.position;
            Remove(ball);
            Assert.Equal(before.y, after.y, "velocity");
            Assert.Equal(20f, at.y, "position");
        }

        // A 2D box (side 1) at the position, on the layer.
        static GameObject Box2D(string name, Vector3 position, int layer)
        {
            GameObject box = new GameObject(name);
            box.transform.position = position;
            box.layer = layer;
            box.AddComponent("BoxCollider2D");
            return box;
        }

        static string Names(RaycastHit2D[] hits, int count)
        {
            var names = new List<string>();
            for (int i = 0; i < count; ++i)
                names.Add(hits[i].collider != null ? hits[i].collider.gameObject.name : "null");
            return string.Join(" ", names.ToArray());
        }

        // Five boxes over one another at z = 1..5 (the one at 4 on layer 5), a 3D ray through all
        // of them along z: the nearest first whichever way the ray runs, as many as the caller's
        // array holds, the depth range the ray covers over its distance (an unnormalised direction
        // is normalised first: from z = -10, distance 12 reaches z = 2), the mask, and a ray
        // parallel to the 2D plane finding nothing.
        [CorvaTest]
        public static void The2DQueryFillsTheCallersSlotsNearestFirst()
        {
            var boxes = new List<GameObject>();
            for (int i = 1; i <= 5; ++i)
                boxes.Add(Box2D("z" + i, new Vector3(0.1f * i, 0, i), i == 4 ? 5 : 0));
            try
            {
                Ray up = new Ray(new Vector3(0, 0, -10), new Vector3(0, 0, 2));
                Ray down = new Ray(new Vector3(0, 0, 10), new Vector3(0, 0, -1));
                RaycastHit2D[] two = new RaycastHit2D[2], eight = new RaycastHit2D[8];
                float inf = float.PositiveInfinity;
                Assert.Equal(2, Physics2D.GetRayIntersectionNonAlloc(up, two, inf, -1), "two slots for five hits");
                Assert.Equal("z1 z2", Names(two, 2), "toward +z");
                Assert.Equal(5, Physics2D.GetRayIntersectionNonAlloc(down, eight, inf, -1), "every hit");
                Assert.Equal("z5 z4 z3 z2 z1", Names(eight, 5), "toward -z");
                Assert.True(eight[5].collider == null, "the slots past the count untouched");
                Assert.Equal(2, Physics2D.GetRayIntersectionNonAlloc(up, eight, 12f, -1), "distance 12 from z = -10");
                Assert.Equal("z1 z2", Names(eight, 2), "within the distance");
                Assert.Equal(4, Physics2D.GetRayIntersectionNonAlloc(down, eight, inf, ~(1 << 5)), "layer 5 masked out");
                Assert.Equal("z5 z3 z2 z1", Names(eight, 4), "without z4");
                Assert.Equal(0, Physics2D.GetRayIntersectionNonAlloc(up, new RaycastHit2D[0], inf, -1), "an empty array");
                Ray flat = new Ray(new Vector3(-10, 0, 3), Vector3.right);
                Assert.Equal(0, Physics2D.GetRayIntersectionNonAlloc(flat, eight, inf, -1), "parallel to the plane");
            }
            finally
            {
                Remove(boxes.ToArray());
            }
        }

        // A hit's body is the Rigidbody2D its collider's fixtures hang on (an ancestor's here), none
        // on the ground body; a collider without a native object raises.
        [CorvaTest]
        public static void A2DCollidersBodyIsTheNearestRigidbody2DAbove()
        {
            GameObject top = new GameObject("body top");
            Rigidbody2D body = (Rigidbody2D)top.AddComponent("Rigidbody2D");
            GameObject child = Box2D("child box", new Vector3(0, 0, 1), 0);
            GameObject loose = Box2D("loose box", new Vector3(0, 0, 2), 0);
            child.transform.parent = top.transform;
            try
            {
                Collider2D childCollider = child.collider2D;
                Assert.True(ReferenceEquals(body, childCollider.attachedRigidbody), "the ancestor's body");
                Assert.True(loose.collider2D.attachedRigidbody == null, "the ground body is none");
                RaycastHit2D[] hits = new RaycastHit2D[2];
                Ray up = new Ray(new Vector3(0, 0, -10), Vector3.forward);
                Assert.Equal(2, Physics2D.GetRayIntersectionNonAlloc(up, hits, 100f, -1), "both boxes");
                Assert.True(ReferenceEquals(childCollider, hits[0].collider), "the child's own wrapper");
                Assert.True(ReferenceEquals(body, hits[0].rigidbody), "its body through the hit");
                Assert.True(hits[1].rigidbody == null, "the loose box has none");
                Remove(loose);
                Assert.Throws<NullReferenceException>(() => { object unused = new Collider2D().attachedRigidbody; });
            }
            finally
            {
                Remove(top);
                if (loose != null)
                    Remove(loose);
            }
        }

        // Bad rays and distances answer no hit, never a crash; masks of any int are taken as bit sets.
        [CorvaTest]
        [NeedsInternalCall(kRaycast)]
        [NeedsInternalCall("CorvaEngine.Physics::INTERNAL_CALL_RaycastAll")]
        [NeedsInternalCall("CorvaEngine.Physics::INTERNAL_CALL_Internal_CapsuleCast")]
        public static IEnumerator BadRaysAnswerNoHit()
        {
            GameObject box = Make(kCube, new Vector3(0, 0, 5));
            yield return null;
            Vector3 nan = new Vector3(float.NaN, float.NaN, float.NaN);
            Vector3 inf = new Vector3(float.PositiveInfinity, 0, 0);
            Vector3[] directions = { Vector3.zero, nan, inf, Vector3.forward, Vector3.forward, Vector3.forward, Vector3.forward };
            float[] distances = { float.PositiveInfinity, float.PositiveInfinity, float.PositiveInfinity, float.NaN, -1f,
                                  float.NegativeInfinity, 0f };
            List<string> failures = new List<string>();
            RaycastHit hit;
            for (int i = 0; i < directions.Length; ++i)
            {
                string what = "direction " + Recorded.Text(directions[i]) + ", distance " + Recorded.Text(distances[i]);
                if (Physics.Raycast(Vector3.zero, directions[i], out hit, distances[i], -1))
                    failures.Add(what + ": Raycast hit");
                if (Physics.RaycastAll(Vector3.zero, directions[i], distances[i], -1).Length != 0)
                    failures.Add(what + ": RaycastAll hit");
                if (Physics.SphereCast(new Ray(Vector3.zero, directions[i]), 0.25f, out hit, distances[i], -1))
                    failures.Add(what + ": SphereCast hit");
            }
            if (Physics.Linecast(new Vector3(0, 0, 4.5f), new Vector3(0, 0, 4.5f), out hit, -1))
                failures.Add("a zero-length line hit");
            // The box is on layer 0: only masks with bit 0 see it.
            int[] masks = { int.MinValue, int.MaxValue, 0, 1, -2 };
            bool[] seen = { false, true, false, true, false };
            for (int i = 0; i < masks.Length; ++i)
                if (Physics.Raycast(Vector3.zero, Vector3.forward, out hit, 100f, masks[i]) != seen[i])
                    failures.Add("mask " + masks[i] + ": expected " + (seen[i] ? "a hit" : "no hit"));
            Remove(box);
            Report(failures);
        }
    }
}
