// Collision and trigger messages on the physics layer, in scenes of primitives: a ball landing on
// a box gets Enter, Stay and Exit after the box (the box was made first), each side seeing the
// other's body and collider, the normal pointing at itself and the velocity of the other relative
// to it; a collection forced between two messages changes nothing; a ball falling through a
// trigger zone enters, stays and leaves.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.PhysicsTests
{
    // What reached one object: the message, what it carried, the receiver's own body velocity
    // at that moment.
    public sealed class MessageEntry
    {
        public string line;
        public Collision collision;
        public Collider other;
        public Vector3 ownVelocity;
    }

    public sealed class PhysicsMessageRecorder : MonoBehaviour
    {
        public static List<MessageEntry> log = new List<MessageEntry>();
        public static bool collectInGroundEnter;
        public string label;

        void Add(string message, Collision collision, Collider other)
        {
            MessageEntry entry = new MessageEntry();
            entry.collision = collision;
            entry.other = other;
            Collider named = collision != null ? collision.collider : other;
            entry.line = label + ":" + message + ":" + (named != null ? named.gameObject.name : "null");
            Rigidbody own = rigidbody;
            entry.ownVelocity = own != null ? own.velocity : Vector3.zero;
            log.Add(entry);
        }

        void OnCollisionEnter(Collision collision)
        {
            Add("CollisionEnter", collision, null);
            if (label == "ground" && collectInGroundEnter)
            {
                GC.Collect();
                GC.WaitForPendingFinalizers();
            }
        }
        void OnCollisionStay(Collision collision) { Add("CollisionStay", collision, null); }
        void OnCollisionExit(Collision collision) { Add("CollisionExit", collision, null); }
        void OnTriggerEnter(Collider other) { Add("TriggerEnter", null, other); }
        void OnTriggerStay(Collider other) { Add("TriggerStay", null, other); }
        void OnTriggerExit(Collider other) { Add("TriggerExit", null, other); }
    }

    public static class CollisionMessageTests
    {
        const int kSphere = 0, kCube = 3;

        static GameObject Make(int shape, string name, Vector3 position, string label)
        {
            GameObject made = GameObject.CreatePrimitive(shape);
            made.name = name;
            made.transform.position = position;
            PhysicsMessageRecorder recorder = (PhysicsMessageRecorder)made.AddComponent(typeof(PhysicsMessageRecorder));
            recorder.label = label;
            return made;
        }

        static string Lines(int from, int count)
        {
            List<string> lines = new List<string>();
            for (int i = from; i < from + count && i < PhysicsMessageRecorder.log.Count; ++i)
                lines.Add(PhysicsMessageRecorder.log[i].line);
            return string.Join(", ", lines.ToArray());
        }

        static int Find(string line, int from)
        {
            for (int i = from; i < PhysicsMessageRecorder.log.Count; ++i)
                if (PhysicsMessageRecorder.log[i].line == line)
                    return i;
            return -1;
        }

        static void Near(Vector3 expected, Vector3 actual, double tolerance, string what)
        {
            Assert.Near(expected.x, actual.x, tolerance, what + ".x");
            Assert.Near(expected.y, actual.y, tolerance, what + ".y");
            Assert.Near(expected.z, actual.z, tolerance, what + ".z");
        }

        // The receiving party's view: the other's body and collider, normals at itself, its own
        // collider first in every contact, the other's velocity relative to it.
        static void CheckSide(MessageEntry entry, Collider self, Collider other, Rigidbody otherBody, float normalY,
                              Vector3 otherVelocity)
        {
            Collision c = entry.collision;
            Assert.True(c != null, entry.line + ": no collision");
            Assert.True(ReferenceEquals(c.collider, other), entry.line + ": collider");
            Assert.True(ReferenceEquals(c.rigidbody, otherBody), entry.line + ": rigidbody");
            Near(otherVelocity - entry.ownVelocity, c.relativeVelocity, 1e-4, entry.line + " relativeVelocity");
            Assert.True(c.contacts != null && c.contacts.Length >= 1, entry.line + ": contacts");
            foreach (ContactPoint p in c.contacts)
            {
                Near(new Vector3(0, normalY, 0), p.normal, 1e-4, entry.line + " normal");
                Assert.True(ReferenceEquals(p.thisCollider, self), entry.line + ": thisCollider");
                Assert.True(ReferenceEquals(p.otherCollider, other), entry.line + ": otherCollider");
                // Under the ball's centre, between the two surfaces at y = 0.
                Assert.Near(0, p.point.x, 1e-3, entry.line + " point.x");
                Assert.Near(0, p.point.z, 1e-3, entry.line + " point.z");
                Assert.Near(0, p.point.y, 0.03, entry.line + " point.y");
            }
        }

        [CorvaTest]
        public static IEnumerator ABallLandingOnABoxEntersStaysAndExitsSeenFromEachSide()
        {
            PhysicsMessageRecorder.log.Clear();
            PhysicsMessageRecorder.collectInGroundEnter = true;
            // The box's top at y = 0; the ball (radius 0.5) 0.1 above it.
            GameObject ground = Make(kCube, "ground", new Vector3(0, -0.5f, 0), "ground");
            ground.transform.localScale = new Vector3(10, 1, 10);
            GameObject ball = Make(kSphere, "ball", new Vector3(0, 0.6f, 0), "ball");
            Rigidbody body = (Rigidbody)ball.AddComponent(typeof(Rigidbody));
            for (int frame = 0; frame < 120 && Find("ball:CollisionEnter:ground", 0) < 0; ++frame)
                yield return null;
            PhysicsMessageRecorder.collectInGroundEnter = false;
            int enter = Find("ground:CollisionEnter:ball", 0);
            Assert.Equal(0, enter, "the box's Enter first: " + Lines(0, 4));
            Assert.Equal("ball:CollisionEnter:ground", PhysicsMessageRecorder.log[1].line, Lines(0, 4));
            // The ball's view was built after the collection the box's handler forced.
            MessageEntry groundSide = PhysicsMessageRecorder.log[0];
            MessageEntry ballSide = PhysicsMessageRecorder.log[1];
            CheckSide(ballSide, ball.collider, ground.collider, null, 1, Vector3.zero);
            CheckSide(groundSide, ground.collider, ball.collider, body, -1, ballSide.ownVelocity);

            // Both handle Stay: the pair reports it every step it goes on touching.
            for (int frame = 0; frame < 10; ++frame)
                yield return null;
            int stay = Find("ball:CollisionStay:ground", 2);
            Assert.True(stay >= 2, "no Stay: " + Lines(0, 6));
            Assert.Equal("ground:CollisionStay:ball", PhysicsMessageRecorder.log[stay - 1].line);
            CheckSide(PhysicsMessageRecorder.log[stay], ball.collider, ground.collider, null, 1, Vector3.zero);

            // The records kept by the scripts survive a whole collection unchanged.
            GC.Collect();
            GC.WaitForPendingFinalizers();
            CheckSide(ballSide, ball.collider, ground.collider, null, 1, Vector3.zero);
            CheckSide(groundSide, ground.collider, ball.collider, body, -1, ballSide.ownVelocity);

            int before = PhysicsMessageRecorder.log.Count;
            ball.transform.position = new Vector3(0, 5, 0);
            for (int frame = 0; frame < 5 && Find("ball:CollisionExit:ground", before) < 0; ++frame)
                yield return null;
            int exit = Find("ground:CollisionExit:ball", before);
            Assert.True(exit >= before, "no Exit: " + Lines(before, 4));
            Assert.Equal("ball:CollisionExit:ground", PhysicsMessageRecorder.log[exit + 1].line);
            Assert.Equal(0, PhysicsMessageRecorder.log[exit + 1].collision.contacts.Length, "an Exit has no contacts");
            CorvaEngine.Object.DestroyImmediate(ball);
            CorvaEngine.Object.DestroyImmediate(ground);
        }

        [CorvaTest]
        public static IEnumerator ABallFallingThroughATriggerEntersStaysAndLeaves()
        {
            PhysicsMessageRecorder.log.Clear();
            GameObject zone = Make(kCube, "zone", new Vector3(0, 0, 0), "zone");
            zone.transform.localScale = new Vector3(2, 2, 2);
            zone.collider.isTrigger = true;
            GameObject ball = Make(kSphere, "ball", new Vector3(0, 2, 0), "ball");
            ball.AddComponent(typeof(Rigidbody));
            for (int frame = 0; frame < 200 && Find("ball:TriggerExit:zone", 0) < 0; ++frame)
                yield return null;
            List<MessageEntry> log = PhysicsMessageRecorder.log;
            Assert.True(log.Count >= 6, "too few messages: " + Lines(0, 6));
            Assert.Equal("zone:TriggerEnter:ball, ball:TriggerEnter:zone", Lines(0, 2));
            Assert.Equal("zone:TriggerExit:ball, ball:TriggerExit:zone", Lines(log.Count - 2, 2));
            for (int i = 2; i < log.Count - 2; i += 2)
                Assert.Equal("zone:TriggerStay:ball, ball:TriggerStay:zone", Lines(i, 2));
            Assert.True(ReferenceEquals(log[0].other, ball.collider), "the zone gets the ball's collider");
            Assert.True(ReferenceEquals(log[1].other, zone.collider), "the ball gets the zone's collider");
            CorvaEngine.Object.DestroyImmediate(ball);
            CorvaEngine.Object.DestroyImmediate(zone);
        }
    }
}
