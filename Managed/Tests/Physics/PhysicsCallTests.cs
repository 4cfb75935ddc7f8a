// The physics calls on scenes built here and worked by hand: the hit record's point, normal and
// distance on a box and a sphere, the direction checks of the closest-hit queries and what they
// leave in the caller's record, the collider wrapper of a hit, the sphere sweep, every hit of a
// ray with its own collider, a collider's own cast, the collider setters reaching the shape, bad
// collider values, and every instance member of a destroyed physics object.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.PhysicsTests
{
    public static class PhysicsCallTests
    {
        const int kSphere = 0, kCapsule = 1, kCube = 3;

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

        static T Field<T>(RaycastHit hit, string name)
        {
            return (T)typeof(RaycastHit).GetField(name, BindingFlags.Instance | BindingFlags.NonPublic).GetValue(hit);
        }

        static void Near(Vector3 expected, Vector3 actual, double tolerance, string what, List<string> failures)
        {
            if (!(Math.Abs(expected.x - actual.x) <= tolerance && Math.Abs(expected.y - actual.y) <= tolerance &&
                  Math.Abs(expected.z - actual.z) <= tolerance))
                failures.Add(what + ": expected " + Recorded.Text(expected) + ", got " + Recorded.Text(actual));
        }

        static void Report(List<string> failures)
        {
            if (failures.Count > 0)
                Assert.Fail(string.Join("\n", failures.ToArray()));
        }

        // A unit box at (0, 0, 5) from (0.2, 0.3, 0) along +z: its face z = 4.5, normal -z. A sphere
        // of radius 0.5 at (3, 0, 5) from (3, 0.3, 0): the surface where z = 5 - sqrt(0.25 - 0.09)
        // = 4.6, whose normal is (point - centre) / 0.5 = (0, 0.6, -0.8).
        [CorvaTest]
        public static IEnumerator HitsLieAtTheAnalyticPointNormalAndDistance()
        {
            GameObject box = Make(kCube, new Vector3(0, 0, 5));
            GameObject ball = Make(kSphere, new Vector3(3, 0, 5));
            yield return null;
            List<string> failures = new List<string>();
            RaycastHit hit;
            if (!Physics.Raycast(new Vector3(0.2f, 0.3f, 0), Vector3.forward, out hit, float.PositiveInfinity, -1))
                failures.Add("the box was missed");
            else
            {
                Near(new Vector3(0.2f, 0.3f, 4.5f), hit.point, 1e-5, "box point", failures);
                Near(new Vector3(0, 0, -1), Field<Vector3>(hit, "m_Normal"), 1e-5, "box normal", failures);
                if (Math.Abs(hit.distance - 4.5) > 1e-5)
                    failures.Add("box distance " + Recorded.Text(hit.distance));
                if (hit.collider != box.collider)
                    failures.Add("the box's hit names another collider");
            }
            if (!Physics.Raycast(new Vector3(3, 0.3f, 0), Vector3.forward, out hit, float.PositiveInfinity, -1))
                failures.Add("the sphere was missed");
            else
            {
                Near(new Vector3(3, 0.3f, 4.6f), hit.point, 1e-5, "sphere point", failures);
                Near(new Vector3(0, 0.6f, -0.8f), Field<Vector3>(hit, "m_Normal"), 1e-5, "sphere normal", failures);
                if (Math.Abs(hit.distance - 4.6) > 1e-5)
                    failures.Add("sphere distance " + Recorded.Text(hit.distance));
            }
            Remove(box, ball);
            Report(failures);
        }

        struct DirectionRow
        {
            public string What;
            public Vector3 Direction;
            public bool Hits;
            public DirectionRow(string what, Vector3 direction, bool hits) { What = what; Direction = direction; Hits = hits; }
        }

        // Lengths not above 0.00001 and NaN answer false and leave the caller's record as it was
        // but for its collider; 0.0001 is long enough, normalised and hits at 4.5.
        [CorvaTest]
        public static IEnumerator TheDirectionCheckOfTheClosestHitQueries()
        {
            GameObject box = Make(kCube, new Vector3(0, 0, 5));
            yield return null;
            Collider stale = box.collider;
            DirectionRow[] rows = {
                new DirectionRow("zero", Vector3.zero, false),
                new DirectionRow("0.000009 long", new Vector3(0, 0, 0.000009f), false),
                new DirectionRow("NaN", new Vector3(float.NaN, 0, 1), false),
                new DirectionRow("0.0001 long", new Vector3(0, 0, 0.0001f), true),
            };
            List<string> failures = new List<string>();
            foreach (DirectionRow row in rows)
            {
                RaycastHit hit = Recorded.With(new RaycastHit(), "m_Point", new Vector3(1, 2, 3), "m_Distance", 7f,
                                               "m_FaceID", 11, "m_Collider", stale);
                bool answered = Physics.Raycast(Vector3.zero, row.Direction, out hit, 100f, -1);
                if (answered != row.Hits)
                    failures.Add(row.What + ": expected " + row.Hits + ", got " + answered);
                else if (row.Hits && (Math.Abs(hit.distance - 4.5) > 1e-5 || !ReferenceEquals(hit.collider, stale)))
                    failures.Add(row.What + ": hit at " + Recorded.Text(hit.distance));
                else if (!row.Hits)
                {
                    if ((object)hit.collider != null)
                        failures.Add(row.What + ": the collider was not cleared");
                    if (hit.distance != 7f || hit.point.x != 1f || hit.point.y != 2f || hit.point.z != 3f ||
                        Field<int>(hit, "m_FaceID") != 11)
                        failures.Add(row.What + ": the record's value fields changed");
                }
            }
            Remove(box);
            Report(failures);
        }

        // One collider, one managed object: every hit on it answers the same wrapper, the one its
        // game object answers.
        [CorvaTest]
        public static IEnumerator EveryHitOnAColliderAnswersTheSameObject()
        {
            GameObject box = Make(kCube, new Vector3(0, 0, 5));
            yield return null;
            RaycastHit first, second;
            bool a = Physics.Raycast(Vector3.zero, Vector3.forward, out first);
            bool b = Physics.Raycast(new Vector3(0.1f, 0, 0), Vector3.forward, out second);
            RaycastHit[] all = Physics.RaycastAll(Vector3.zero, Vector3.forward, 100f, -1);
            Collider own = box.collider;
            Remove(box);
            Assert.True(a && b && all.Length == 1, "the box was missed");
            Assert.True(ReferenceEquals(first.collider, second.collider), "two hits, two objects");
            Assert.True(ReferenceEquals(first.collider, own), "not the game object's collider object");
            Assert.True(ReferenceEquals(all[0].collider, own), "RaycastAll's hit is another object");
        }

        // A sphere of radius 0.5 swept from the origin along +x toward a unit box at (5, 0, 0):
        // it touches the face x = 4.5 after 4.0.
        [CorvaTest]
        public static IEnumerator ASphereSweepStopsAtTheAnalyticDistance()
        {
            GameObject box = Make(kCube, new Vector3(5, 0, 0));
            yield return null;
            RaycastHit hit;
            bool answered = Physics.SphereCast(new Ray(Vector3.zero, new Vector3(3, 0, 0)), 0.5f, out hit, 100f, -1);
            bool tooShort = Physics.SphereCast(new Ray(Vector3.zero, Vector3.right), 0.5f, out hit, 3.9f, -1);
            RaycastHit hitAgain;
            Physics.SphereCast(new Ray(Vector3.zero, Vector3.right), 0.5f, out hitAgain, 100f, -1);
            Collider own = box.collider;
            Remove(box);
            Assert.True(answered, "the sweep missed");
            Assert.Near(4.0, hitAgain.distance, 1e-4, "distance");
            Assert.Near(4.5, hitAgain.point.x, 1e-4, "the touching point on the face");
            Assert.True(ReferenceEquals(own, hitAgain.collider), "the box's collider");
            Assert.False(tooShort, "a sweep of 3.9 reached the box");
        }

        // Three boxes along one ray: three hits, each with its box's own collider object and
        // distance; a zero direction answers an empty array, not null.
        [CorvaTest]
        public static IEnumerator RaycastAllAnswersThreeHitsAndAnEmptyArray()
        {
            GameObject[] boxes = { Make(kCube, new Vector3(0, 0, 3)), Make(kCube, new Vector3(0, 0, 6)), Make(kCube, new Vector3(0, 0, 9)) };
            yield return null;
            RaycastHit[] hits = Physics.RaycastAll(Vector3.zero, Vector3.forward, 100f, -1);
            RaycastHit[] none = Physics.RaycastAll(Vector3.zero, Vector3.zero, 100f, -1);
            List<string> failures = new List<string>();
            if (hits.Length != 3)
                failures.Add("expected 3 hits, got " + hits.Length);
            bool[] seen = new bool[3];
            foreach (RaycastHit h in hits)
            {
                int index = Array.FindIndex(boxes, g => ReferenceEquals(g.collider, h.collider));
                if (index < 0)
                {
                    failures.Add("a hit on no box's collider object");
                    continue;
                }
                seen[index] = true;
                if (Math.Abs(h.distance - (3 * (index + 1) - 0.5)) > 1e-4)
                    failures.Add("box " + index + " hit at " + Recorded.Text(h.distance));
            }
            if (Array.IndexOf(seen, false) >= 0 && hits.Length == 3)
                failures.Add("a box hit twice");
            if (none == null)
                failures.Add("a zero direction answered null");
            else if (none.Length != 0)
                failures.Add("a zero direction answered " + none.Length + " hits");
            Remove(boxes);
            Report(failures);
        }

        // A collider's own cast names the receiving object itself; a ray that misses it answers
        // false though it hits another collider.
        [CorvaTest]
        public static IEnumerator AColliderCastNamesItselfAndIgnoresOthers()
        {
            GameObject target = Make(kCube, new Vector3(0, 0, 5));
            GameObject other = Make(kCube, new Vector3(3, 0, 5));
            yield return null;
            Collider receiver = target.collider;
            RaycastHit hit;
            bool onIt = receiver.Raycast(new Ray(Vector3.zero, Vector3.forward), out hit, 100f);
            Collider named = hit.collider;
            RaycastHit missed = Recorded.With(new RaycastHit(), "m_Collider", other.collider);
            bool offIt = receiver.Raycast(new Ray(new Vector3(3, 0, 0), Vector3.forward), out missed, 100f);
            bool otherSees = Physics.Raycast(new Vector3(3, 0, 0), Vector3.forward, out hit);
            Remove(target, other);
            Assert.True(onIt, "the receiving collider was missed");
            Assert.True(ReferenceEquals(receiver, named), "the hit does not name the receiving object");
            Assert.False(offIt, "a ray past the receiver hit it");
            Assert.True((object)missed.collider == null, "a miss left the collider in the record");
            Assert.True(otherSees, "the other box is on that ray");
        }

        // Each setter reaches the shape: a ray hits the new surface.
        [CorvaTest]
        public static IEnumerator SettersReachTheShape()
        {
            GameObject box = Make(kCube, new Vector3(0, 0, 10));
            GameObject ball = Make(kSphere, new Vector3(10, 0, 10));
            GameObject capsuleObject = new GameObject("capsule");
            capsuleObject.transform.position = new Vector3(20, 0, 10);
            CapsuleCollider capsule = (CapsuleCollider)capsuleObject.AddComponent(typeof(CapsuleCollider));
            yield return null;
            ((BoxCollider)box.collider).size = new Vector3(1, 1, 4);
            ((BoxCollider)box.collider).center = new Vector3(0, 0, -1);
            ((SphereCollider)ball.collider).radius = 2f;
            capsule.radius = 0.5f;
            capsule.height = 6f;
            capsule.direction = 2;
            List<string> failures = new List<string>();
            RaycastHit hit;
            // Box: centre z = 9, half length 2: near face at 7.
            if (!Physics.Raycast(Vector3.zero, Vector3.forward, out hit, 100f, -1) || Math.Abs(hit.distance - 7) > 1e-4)
                failures.Add("box after size and centre: " + Recorded.Text(hit.distance));
            // Sphere of radius 2: near point at 8.
            if (!Physics.Raycast(new Vector3(10, 0, 0), Vector3.forward, out hit, 100f, -1) || Math.Abs(hit.distance - 8) > 1e-4)
                failures.Add("sphere after radius: " + Recorded.Text(hit.distance));
            // Capsule along z, 6 long: its end cap at 10 - 3 = 7.
            if (!Physics.Raycast(new Vector3(20, 0, 0), Vector3.forward, out hit, 100f, -1) || Math.Abs(hit.distance - 7) > 1e-4)
                failures.Add("capsule after height and direction: " + Recorded.Text(hit.distance));
            // And from the side, the capsule's radius: 0.5 off its axis at x = 20.
            if (!Physics.Raycast(new Vector3(25, 0, 10), new Vector3(-1, 0, 0), out hit, 100f, -1) || Math.Abs(hit.distance - 4.5) > 1e-4)
                failures.Add("capsule's side after radius: " + Recorded.Text(hit.distance));
            Remove(box, ball, capsuleObject);
            Report(failures);
        }

        // The box's one call for size, centre and trigger leaves what the three setters leave: the
        // same values read back and the same surface for a ray (rays hit triggers by default), made a
        // trigger and back, and written again unchanged.
        [CorvaTest]
        public static IEnumerator SetBoxLeavesWhatTheThreeSettersLeave()
        {
            GameObject bySetters = Make(kCube, new Vector3(0, 0, 10));
            GameObject byOneCall = Make(kCube, new Vector3(10, 0, 10));
            yield return null;
            BoxCollider a = (BoxCollider)bySetters.collider, b = (BoxCollider)byOneCall.collider;
            List<string> failures = new List<string>();
            RaycastHit hit;
            object[][] steps = {
                new object[] { new Vector3(1, 1, 4), new Vector3(0, 0, -1), false, 7f },
                new object[] { new Vector3(1, 1, 4), new Vector3(0, 0, -1), true, 7f },
                new object[] { new Vector3(2, 2, 2), new Vector3(0, 0, 1), false, 10f },
                new object[] { new Vector3(2, 2, 2), new Vector3(0, 0, 1), false, 10f },
            };
            foreach (object[] step in steps)
            {
                Vector3 size = (Vector3)step[0], centre = (Vector3)step[1];
                bool trigger = (bool)step[2];
                float near = (float)step[3];
                a.size = size;
                a.center = centre;
                a.isTrigger = trigger;
                b.SetBox(size, centre, trigger);
                string what = "size " + size + ", centre " + centre + ", trigger " + trigger;
                if (b.size != a.size || b.center != a.center || b.isTrigger != a.isTrigger)
                    failures.Add(what + ": read back " + b.size + " " + b.center + " " + b.isTrigger + " against " + a.size + " " + a.center + " " + a.isTrigger);
                for (int k = 0; k < 2; ++k)
                {
                    bool got = Physics.Raycast(new Vector3(10 * k, 0, 0), Vector3.forward, out hit, 100f, -1);
                    bool wanted = !float.IsNaN(near);
                    if (got != wanted || (got && Math.Abs(hit.distance - near) > 1e-4))
                        failures.Add(what + ", " + (k == 0 ? "setters" : "one call") + ": hit " + got + " at " + Recorded.Text(hit.distance));
                }
            }
            Remove(bySetters, byOneCall);
            Report(failures);
        }

        // A trigger still answers its flag; a child collider of a body names that body; bounds and
        // the nearest point of a turned-free box by hand: a unit box scaled (2, 4, 6) at (1, 2, 3)
        // spans 0..2, 0..4, 0..6; the nearest point to (5, -1, 3) is (2, 0, 3); inside, the point.
        [CorvaTest]
        public static IEnumerator TriggersBodiesBoundsAndNearestPoints()
        {
            GameObject holder = new GameObject("body");
            Rigidbody body = (Rigidbody)holder.AddComponent(typeof(Rigidbody));
            body.isKinematic = true;
            GameObject child = Make(kCube, new Vector3(-10, 0, 0));
            child.transform.parent = holder.transform;
            GameObject box = Make(kCube, new Vector3(1, 2, 3));
            box.transform.localScale = new Vector3(2, 4, 6);
            yield return null;
            List<string> failures = new List<string>();
            child.collider.isTrigger = true;
            if (!child.collider.isTrigger)
                failures.Add("isTrigger did not read back");
            child.collider.isTrigger = false;
            if (child.collider.isTrigger)
                failures.Add("isTrigger did not clear");
            if (child.collider.attachedRigidbody != body)
                failures.Add("the child's collider does not name the body");
            if (box.collider.attachedRigidbody != null)
                failures.Add("a loose collider names a body");
            Bounds bounds = box.collider.bounds;
            Near(new Vector3(1, 2, 3), bounds.center, 1e-4, "bounds centre", failures);
            Near(new Vector3(1, 2, 3), bounds.extents, 1e-4, "bounds extents", failures);
            Near(new Vector3(2, 0, 3), box.collider.ClosestPointOnBounds(new Vector3(5, -1, 3)), 1e-4, "outside", failures);
            Near(new Vector3(1.5f, 1, 4), box.collider.ClosestPointOnBounds(new Vector3(1.5f, 1, 4)), 1e-4, "inside", failures);
            Remove(holder, box);
            Report(failures);
        }

        // Bad values reach the setters, which store them; the shapes keep a usable size and the
        // queries afterwards neither crash nor hit through NaN.
        [CorvaTest]
        public static IEnumerator BadColliderValuesAreStoredWithoutACrash()
        {
            GameObject box = Make(kCube, new Vector3(0, 0, 5));
            GameObject ball = Make(kSphere, new Vector3(5, 0, 5));
            GameObject capsuleObject = Make(kCapsule, new Vector3(10, 0, 5));
            yield return null;
            BoxCollider b = (BoxCollider)box.collider;
            SphereCollider s = (SphereCollider)ball.collider;
            CapsuleCollider c = (CapsuleCollider)capsuleObject.collider;
            List<string> failures = new List<string>();
            float[] values = { float.NaN, -3f, 1e30f, float.PositiveInfinity, 0f };
            RaycastHit hit;
            foreach (float v in values)
            {
                b.size = new Vector3(v, v, v);
                s.radius = v;
                c.radius = v;
                c.height = v;
                Physics.Raycast(new Vector3(0, 0, -1), Vector3.forward, out hit, 100f, -1);
                Physics.RaycastAll(new Vector3(5, 0, -1), Vector3.forward, 100f, -1);
                Physics.SphereCast(new Ray(new Vector3(10, 0, -1), Vector3.forward), 0.5f, out hit, 100f, -1);
                string stored = Recorded.Text(b.size.x) + " " + Recorded.Text(s.radius) + " " + Recorded.Text(c.radius) + " " +
                                Recorded.Text(c.height);
                string expected = Recorded.Text(v) + " " + Recorded.Text(v) + " " + Recorded.Text(v) + " " + Recorded.Text(v);
                if (stored != expected)
                    failures.Add("stored " + stored + " for " + Recorded.Text(v));
            }
            foreach (int direction in new[] { -1, 3, int.MaxValue, int.MinValue })
            {
                c.direction = direction;
                if (c.direction != direction)
                    failures.Add("direction " + direction + " read back as " + c.direction);
                Physics.Raycast(new Vector3(10, 0, -1), Vector3.forward, out hit, 100f, -1);
            }
            Remove(box, ball, capsuleObject);
            Report(failures);
        }

        struct MemberRow
        {
            public string What;
            public Action<GameObject> Run;
            public MemberRow(string what, Action<GameObject> run) { What = what; Run = run; }
        }

        static void Use(object value) { }

        static T Get<T>(GameObject unused) where T : Component
        {
            return (T)Holder.Current.Find(typeof(T));
        }

        // Every instance member on a destroyed physics object raises NullReferenceException with an
        // empty message before it does anything.
        [CorvaTest]
        public static void EveryMemberOfADestroyedObjectRaises()
        {
            RaycastHit hit;
            Vector3 v = new Vector3(1, 2, 3);
            MemberRow[] rows = {
                new MemberRow("Rigidbody.velocity", g => Use(Get<Rigidbody>(g).velocity)),
                new MemberRow("Rigidbody.velocity =", g => Get<Rigidbody>(g).velocity = v),
                new MemberRow("Rigidbody.useGravity", g => Use(Get<Rigidbody>(g).useGravity)),
                new MemberRow("Rigidbody.useGravity =", g => Get<Rigidbody>(g).useGravity = true),
                new MemberRow("Rigidbody.isKinematic =", g => Get<Rigidbody>(g).isKinematic = true),
                new MemberRow("Rigidbody.constraints =", g => Get<Rigidbody>(g).constraints = 4),
                new MemberRow("Rigidbody.AddForce", g => Get<Rigidbody>(g).AddForce(v)),
                new MemberRow("Rigidbody.AddRelativeTorque", g => Get<Rigidbody>(g).AddRelativeTorque(v)),
                new MemberRow("Rigidbody.position", g => Use(Get<Rigidbody>(g).position)),
                new MemberRow("Rigidbody.position =", g => Get<Rigidbody>(g).position = v),
                new MemberRow("Rigidbody.MovePosition", g => Get<Rigidbody>(g).MovePosition(v)),
                new MemberRow("Rigidbody.MoveRotation", g => Get<Rigidbody>(g).MoveRotation(Quaternion.identity)),
                new MemberRow("Collider.attachedRigidbody", g => Use(Get<BoxCollider>(g).attachedRigidbody)),
                new MemberRow("Collider.isTrigger", g => Use(Get<BoxCollider>(g).isTrigger)),
                new MemberRow("Collider.isTrigger =", g => Get<BoxCollider>(g).isTrigger = true),
                new MemberRow("Collider.ClosestPointOnBounds", g => Get<BoxCollider>(g).ClosestPointOnBounds(v)),
                new MemberRow("Collider.bounds", g => Use(Get<BoxCollider>(g).bounds)),
                new MemberRow("Collider.Raycast", g => Get<BoxCollider>(g).Raycast(new Ray(Vector3.zero, Vector3.forward), out hit, 10f)),
                new MemberRow("BoxCollider.center", g => Use(Get<BoxCollider>(g).center)),
                new MemberRow("BoxCollider.center =", g => Get<BoxCollider>(g).center = v),
                new MemberRow("BoxCollider.size", g => Use(Get<BoxCollider>(g).size)),
                new MemberRow("BoxCollider.size =", g => Get<BoxCollider>(g).size = v),
                new MemberRow("BoxCollider.SetBox", g => Get<BoxCollider>(g).SetBox(v, v, true)),
                new MemberRow("SphereCollider.center", g => Use(Get<SphereCollider>(g).center)),
                new MemberRow("SphereCollider.center =", g => Get<SphereCollider>(g).center = v),
                new MemberRow("SphereCollider.radius", g => Use(Get<SphereCollider>(g).radius)),
                new MemberRow("SphereCollider.radius =", g => Get<SphereCollider>(g).radius = 1f),
                new MemberRow("CapsuleCollider.center", g => Use(Get<CapsuleCollider>(g).center)),
                new MemberRow("CapsuleCollider.center =", g => Get<CapsuleCollider>(g).center = v),
                new MemberRow("CapsuleCollider.radius", g => Use(Get<CapsuleCollider>(g).radius)),
                new MemberRow("CapsuleCollider.radius =", g => Get<CapsuleCollider>(g).radius = 1f),
                new MemberRow("CapsuleCollider.height", g => Use(Get<CapsuleCollider>(g).height)),
                new MemberRow("CapsuleCollider.height =", g => Get<CapsuleCollider>(g).height = 1f),
                new MemberRow("CapsuleCollider.direction", g => Use(Get<CapsuleCollider>(g).direction)),
                new MemberRow("CapsuleCollider.direction =", g => Get<CapsuleCollider>(g).direction = 1),
                new MemberRow("CharacterController.Move", g => Get<CharacterController>(g).Move(v)),
                new MemberRow("CharacterController.isGrounded", g => Use(Get<CharacterController>(g).isGrounded)),
                new MemberRow("CharacterController.velocity", g => Use(Get<CharacterController>(g).velocity)),
                new MemberRow("MeshCollider.sharedMesh", g => Use(Get<MeshCollider>(g).sharedMesh)),
                new MemberRow("MeshCollider.sharedMesh =", g => Get<MeshCollider>(g).sharedMesh = null),
                new MemberRow("MeshCollider.convex", g => Use(Get<MeshCollider>(g).convex)),
                new MemberRow("MeshCollider.convex =", g => Get<MeshCollider>(g).convex = true),
                new MemberRow("MeshCollider.smoothSphereCollisions", g => Use(Get<MeshCollider>(g).smoothSphereCollisions)),
                new MemberRow("MeshCollider.smoothSphereCollisions =", g => Get<MeshCollider>(g).smoothSphereCollisions = true),
            };
            List<string> failures = new List<string>();
            foreach (MemberRow row in rows)
            {
                GameObject g = new GameObject("dead");
                Rigidbody body = (Rigidbody)g.AddComponent(typeof(Rigidbody));
                GameObject holder = new GameObject("colliders");
                BoxCollider box = (BoxCollider)holder.AddComponent(typeof(BoxCollider));
                GameObject sphereHolder = new GameObject("sphere");
                SphereCollider sphere = (SphereCollider)sphereHolder.AddComponent(typeof(SphereCollider));
                GameObject capsuleHolder = new GameObject("capsule");
                CapsuleCollider capsule = (CapsuleCollider)capsuleHolder.AddComponent(typeof(CapsuleCollider));
                GameObject controllerHolder = new GameObject("controller");
                CharacterController controller =
                    (CharacterController)controllerHolder.AddComponent(typeof(CharacterController));
                GameObject meshHolder = new GameObject("mesh");
                MeshCollider mesh = (MeshCollider)meshHolder.AddComponent(typeof(MeshCollider));
                // The wrappers outlive their natives: each row runs on a holder of kept wrappers.
                Holder keep = new Holder(body, box, sphere, capsule, controller, mesh);
                Remove(g, holder, sphereHolder, capsuleHolder, controllerHolder, meshHolder);
                try
                {
                    keep.Run(row.Run);
                    failures.Add(row.What + ": nothing raised");
                }
                catch (NullReferenceException e)
                {
                    if (e.Message != "")
                        failures.Add(row.What + ": message \"" + e.Message + "\"");
                }
                catch (Exception e)
                {
                    failures.Add(row.What + ": raised " + e.GetType().Name);
                }
            }
            Report(failures);
        }

        // Dead wrappers for a row: GetComponent on a destroyed object answers nothing, so the rows
        // read the kept wrappers through this stand-in game object.
        sealed class Holder
        {
            readonly Component[] m_Components;
            public Holder(params Component[] components) { m_Components = components; }
            public static Holder Current;
            public Component Find(Type type)
            {
                foreach (Component c in m_Components)
                    if (type.IsInstanceOfType(c))
                        return c;
                return null;
            }
            public void Run(Action<GameObject> row)
            {
                Current = this;
                try { row(null); } finally { Current = null; }
            }
        }
    }
}
