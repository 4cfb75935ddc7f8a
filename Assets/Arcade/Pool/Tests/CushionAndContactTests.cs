// The cushions and the contacts of the pool balls: the four bounds tests in their order, the ball put
// back on the cushion line with its velocity reflected on the cushion's forward axis x 0.8, a path
// parallel to the line keeping its place, and a head-on contact exchanging the normal velocities.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public static class CushionAndContactTests
    {
        struct SideCase
        {
            public float x, z;
            public int side;
        }

        [CorvaTest]
        public static void TheFourBoundsTestsRunInTheirOrder()
        {
            SideCase[] cases =
            {
                new SideCase { x = 0f, z = 0f, side = 0 },
                new SideCase { x = -0.76f, z = 0f, side = 3 },
                new SideCase { x = -0.75f, z = 0f, side = 0 },
                new SideCase { x = 0.76f, z = 0f, side = 4 },
                new SideCase { x = 0f, z = -1.36f, side = 2 },
                new SideCase { x = 0f, z = 1.36f, side = 1 },
                new SideCase { x = 0f, z = 1.35f, side = 0 },
                // corners: the x tests come first, -x before +x, -z before +z
                new SideCase { x = -0.76f, z = 1.36f, side = 3 },
                new SideCase { x = 0.76f, z = -1.36f, side = 4 },
            };
            foreach (SideCase c in cases)
                Assert.Equal(c.side, PoolGame.CrossedCushion(new Vector3(c.x, 0f, c.z)), "(" + c.x + ", " + c.z + ")");
        }

        struct BounceCase
        {
            public Vector3 before, after, velocity;
            public Vector3 placed, reflected;
        }

        [CorvaTest]
        public static IEnumerator ACrossingBallIsPutOnTheCushionLineAndReflectedAtEightTenths()
        {
            PoolFixture p = PoolFixture.Build(0, 3);
            yield return 2;
            BounceCase[] cases =
            {
                // +x: from (0.70, 0.10) to (0.76, 0.20): x = 0.745 three quarters of the way
                new BounceCase { before = new Vector3(0.70f, 0f, 0.10f), after = new Vector3(0.76f, 0f, 0.20f), velocity = new Vector3(3f, 0f, 5f),
                                 placed = new Vector3(0.745f, 0f, 0.175f), reflected = new Vector3(-2.4f, 0f, 4f) },
                new BounceCase { before = new Vector3(-0.70f, 0f, 0f), after = new Vector3(-0.80f, 0f, 0.1f), velocity = new Vector3(-5f, 0f, 5f),
                                 placed = new Vector3(-0.745f, 0f, 0.045f), reflected = new Vector3(4f, 0f, 4f) },
                new BounceCase { before = new Vector3(0.2f, 0f, -1.30f), after = new Vector3(0.3f, 0f, -1.40f), velocity = new Vector3(5f, 0f, -5f),
                                 placed = new Vector3(0.245f, 0f, -1.345f), reflected = new Vector3(4f, 0f, 4f) },
                new BounceCase { before = new Vector3(0f, 0f, 1.3f), after = new Vector3(0f, 0f, 1.36f), velocity = new Vector3(0f, 0f, 2f),
                                 placed = new Vector3(0f, 0f, 1.345f), reflected = new Vector3(0f, 0f, -1.6f) },
                // along the +x cushion: parallel to its line, no intersection; the place is kept
                new BounceCase { before = new Vector3(0.76f, 0f, 0.1f), after = new Vector3(0.76f, 0f, 0.2f), velocity = new Vector3(0f, 0f, 5f),
                                 placed = new Vector3(0.76f, 0f, 0.2f), reflected = new Vector3(0f, 0f, 4f) },
            };
            PoolBall ball = p.Ball(3);
            // Held as moving, so that no motion step follows the bounce here.
            ball.moving = true;
            foreach (BounceCase c in cases)
            {
                string what = "to " + TableFixture.Show(c.after);
                ball.transform.localPosition = c.before;
                ball.SetLocalPosition(c.after);
                ball.velocity = c.velocity;
                p.Sounds();
                int side = p.game.CrossedCushion(ball);
                Assert.True(side != 0, what + ": crossed");
                p.game.BounceOffCushion(ball, side);
                PoolFixture.Near(c.placed, ball.transform.localPosition, 1e-5, what + ": placed");
                PoolFixture.Near(c.reflected, ball.velocity, 1e-5, what + ": reflected");
                Assert.Equal("cushion", p.Sounds(), what + ": the cushion sound");
            }
            // A ball at rest that a bounce reaches is set moving: its routine's first step runs at once.
            ball.moving = false;
            ball.transform.localPosition = new Vector3(0.70f, 0f, 0.10f);
            ball.SetLocalPosition(new Vector3(0.76f, 0f, 0.20f));
            ball.velocity = new Vector3(3f, 0f, 5f);
            p.game.BounceOffCushion(ball, 4);
            Assert.True(ball.moving, "set moving");
            Assert.Equal(1, p.game.movingBalls, "its routine counted");
            PoolFixture.Near(new Vector3(0.745f, 0f, 0.175f) + new Vector3(-2.4f, 0f, 4f) * Time.deltaTime, ball.transform.localPosition, 1e-5,
                             "one step on from the cushion line");
        }

        [CorvaTest]
        public static IEnumerator AHeadOnContactAtEqualSpeedsExchangesTheNormalVelocities()
        {
            PoolFixture.cueTrigger = false;
            PoolFixture p = PoolFixture.Build(0, 3);
            PoolFixture.cueTrigger = true;
            yield return 2;
            PoolBall cue = p.Ball(0), three = p.Ball(3);
            // Along x, 0.1 apart at 1 each towards the other: they touch (0.06) within the first steps.
            cue.transform.position = p.Table(0f, 0f, 0.5f);
            three.transform.position = p.Table(0.1f, 0f, 0.5f);
            cue.velocity = new Vector3(1f, 0f, 0f);
            three.velocity = new Vector3(-1f, 0f, 0f);
            // What the cue ball's own rule sees at the contact, taken as the trigger message arrives.
            Vector3 uc = Vector3.zero, ut = Vector3.zero, n = Vector3.zero, at = Vector3.zero;
            int contacts = 0;
            cue.onTrigger = (ball, other) =>
            {
                ++contacts;
                uc = cue.velocity;
                ut = three.velocity;
                n = Vector3.Normalize(cue.transform.position - three.transform.position);
                at = cue.transform.position;
                p.game.OnBallTrigger(ball, other);
            };
            p.Sounds();
            p.game.StartMotion(cue);
            p.game.StartMotion(three);
            for (int frame = 0; frame < 30 && contacts == 0; ++frame)
                yield return null;
            Assert.Equal(1, contacts, "one contact, from the sphere triggers");
            Assert.True(p.game.firstHitBall == three, "the cue ball's first hit");
            Assert.Equal("click,click", p.Sounds(), "a click from each ball's own rule");
            Assert.True(Mathf.Abs(n.x) > 0.99f, "head on along x: " + TableFixture.Show(n));
            for (int frame = 0; frame < 10 && cue.transform.position == at; ++frame)
                yield return null;
            // v' = 0.98 (t1 + p2); the next step adds dt x (drag(u) + (v' - u) / dt) to u and damps.
            Vector3 p1 = Vector3.Project(uc, n);
            Vector3 p2 = Vector3.Project(ut, -n);
            Vector3 exchanged = 0.98f * (uc - p1 + p2);
            Vector3 expected = (exchanged + Time.fixedDeltaTime * PoolGame.Drag(uc)) * 0.99f;
            PoolFixture.Near(expected, cue.velocity, 1e-4, "the cue ball takes the other's normal velocity");
            Assert.True(cue.velocity.x < -0.9f && Mathf.Abs(cue.velocity.z - 0.98f * 0.99f * uc.z) < 0.01f,
                        "sent back at about the other's speed, its sideways part kept: " + TableFixture.Show(cue.velocity));
            Assert.True(three.velocity.x > 0.9f, "the object ball takes the cue ball's: " + TableFixture.Show(three.velocity));
        }
    }
}
