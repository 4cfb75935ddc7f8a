// 2D collision messages on the 2D physics layer: a crate (box collider and Rigidbody2D) falling
// 0.5 onto a static box enters, stays and, moved away by script, exits; each side's Collision2D
// describes the other party (its collider and body), its contacts hold the described collider
// first and the receiver second, the normal points at the receiver and the relative velocity is
// the receiver's own velocity relative to the other's. A handler without a parameter is called too.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.PhysicsTests
{
    public sealed class Message2DEntry
    {
        public string line;
        public Collision2D collision;
    }

    public sealed class Collision2DRecorder : MonoBehaviour
    {
        public static List<Message2DEntry> log = new List<Message2DEntry>();
        public string label;

        void Add(string message, Collision2D collision)
        {
            Message2DEntry entry = new Message2DEntry();
            entry.collision = collision;
            Collider2D named = collision != null ? collision.collider : null;
            entry.line = label + ":" + message + ":" + (named != null ? named.gameObject.name : "null");
            log.Add(entry);
        }

        void OnCollisionEnter2D(Collision2D collision) { Add("Enter", collision); }
        void OnCollisionStay2D(Collision2D collision) { Add("Stay", collision); }
        void OnCollisionExit2D(Collision2D collision) { Add("Exit", collision); }
    }

    // Counts the enters it is told of without taking the collision.
    public sealed class BareCollision2DCounter : MonoBehaviour
    {
        public static int enters;
        void OnCollisionEnter2D() { ++enters; }
    }

    public static class Collision2DMessageTests
    {
        const float kGravity = 9.81f;
        // Two polygon skins of 0.01: the boxes touch once their cores are nearer than this.
        const float kTouchingGap = 0.02f;

        static GameObject Make(string name, Vector3 position, Vector3 scale)
        {
            GameObject made = new GameObject(name);
            made.transform.position = position;
            made.transform.localScale = scale;
            made.AddComponent("BoxCollider2D");
            ((Collision2DRecorder)made.AddComponent(typeof(Collision2DRecorder))).label = name;
            return made;
        }

        static string Lines()
        {
            var lines = new List<string>();
            foreach (Message2DEntry entry in Collision2DRecorder.log)
                lines.Add(entry.line);
            return string.Join(", ", lines.ToArray());
        }

        static int Find(string line)
        {
            for (int i = 0; i < Collision2DRecorder.log.Count; ++i)
                if (Collision2DRecorder.log[i].line == line)
                    return i;
            return -1;
        }

        // The receiver's view: the other party described, the normal at the receiver, the relative
        // velocity the receiver's own minus the other's (only the crate moves, along y).
        static void CheckSide(Message2DEntry entry, Collider2D self, Collider2D other, Rigidbody2D otherBody,
                              float normalY, float relativeY)
        {
            Collision2D c = entry.collision;
            Assert.True(c != null, entry.line + ": no collision");
            Assert.True(ReferenceEquals(c.collider, other), entry.line + ": collider");
            Assert.True(ReferenceEquals(c.rigidbody, otherBody), entry.line + ": rigidbody");
            Assert.Near(0, c.relativeVelocity.x, 1e-4, entry.line + " relativeVelocity.x");
            Assert.Near(relativeY, c.relativeVelocity.y, 1e-3, entry.line + " relativeVelocity.y");
            // A box flat on a box: one point under each corner of the crate's bottom face.
            Assert.True(c.contacts != null && c.contacts.Length == 2, entry.line + ": two contacts");
            float xs = 0;
            foreach (ContactPoint2D p in c.contacts)
            {
                Assert.Near(0, p.normal.x, 1e-4, entry.line + " normal.x");
                Assert.Near(normalY, p.normal.y, 1e-4, entry.line + " normal.y");
                Assert.True(ReferenceEquals(p.collider, other), entry.line + ": contact collider");
                Assert.True(ReferenceEquals(p.otherCollider, self), entry.line + ": contact otherCollider");
                // At a corner of the crate's bottom, or where the ground's face is clipped by the
                // crate's sides moved out by both skins.
                float x = Math.Abs(p.point.x);
                Assert.True(x > 0.5f - 1e-3f && x < 0.5f + kTouchingGap + 1e-3f, entry.line + " point.x " + p.point.x);
                Assert.Near(0, p.point.y, 0.05, entry.line + " point.y");
                xs += p.point.x;
            }
            Assert.Near(0, xs, 2e-3, entry.line + ": one contact at each corner");
        }

        [CorvaTest]
        public static IEnumerator ACrateLandingOnABoxEntersStaysAndExitsSeenFromEachSide()
        {
            Collision2DRecorder.log.Clear();
            BareCollision2DCounter.enters = 0;
            // The ground's top at y = 0; the crate's bottom 0.5 above it.
            GameObject ground = Make("ground", new Vector3(0, -0.5f, 0), new Vector3(10, 1, 1));
            ground.AddComponent(typeof(BareCollision2DCounter));
            GameObject crate = Make("crate", new Vector3(0, 1, 0), Vector3.one);
            Rigidbody2D body = (Rigidbody2D)crate.AddComponent("Rigidbody2D");
            try
            {
                for (int frame = 0; frame < 120 && Find("crate:Enter:ground") < 0; ++frame)
                    yield return null;
                Assert.Equal(2, Collision2DRecorder.log.Count, "one enter each: " + Lines());
                Assert.Equal(1, BareCollision2DCounter.enters, "the handler without a parameter");
                // From rest, after n steps v = -g dt n and the drop is g dt^2 n (n + 1) / 2. The
                // contact is updated with the velocity of the first step whose move brings the
                // cores within the touching gap.
                float dt = Time.fixedDeltaTime;
                int n = 1;
                while (kGravity * dt * dt * n * (n + 1) / 2 < 0.5f - kTouchingGap)
                    ++n;
                float v = -kGravity * dt * n;
                Collider2D crateCollider = crate.collider2D, groundCollider = ground.collider2D;
                CheckSide(Collision2DRecorder.log[Find("crate:Enter:ground")], crateCollider, groundCollider, null, 1, v);
                CheckSide(Collision2DRecorder.log[Find("ground:Enter:crate")], groundCollider, crateCollider, body, -1, -v);

                for (int frame = 0; frame < 10; ++frame)
                    yield return null;
                Assert.True(Find("crate:Stay:ground") >= 2 && Find("ground:Stay:crate") >= 2, "stays: " + Lines());

                // Taken away by script: both sides are told it ended, and nothing follows.
                crate.transform.position = new Vector3(0, 10, 0);
                for (int frame = 0; frame < 120 && Find("crate:Exit:ground") < 0; ++frame)
                    yield return null;
                int exit = Find("crate:Exit:ground");
                Assert.True(exit > 0 && Find("ground:Exit:crate") > 0, "exits: " + Lines());
                int count = Collision2DRecorder.log.Count;
                for (int frame = 0; frame < 5; ++frame)
                    yield return null;
                Assert.Equal(count, Collision2DRecorder.log.Count, "after the exit: " + Lines());
                Assert.Equal(1, BareCollision2DCounter.enters, "still one enter");
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(crate);
                CorvaEngine.Object.DestroyImmediate(ground);
            }
        }
    }
}
