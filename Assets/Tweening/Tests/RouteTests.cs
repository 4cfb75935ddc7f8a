// Route curves and route tweens. The curve is checked bit for bit against the Catmull-Rom
// formula evaluated here component by component with a float rounding after every operation, in
// the order of its terms.
using System;
using System.Collections;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace TweenTests
{
    public static class RouteTests
    {
        static float Part(float a, float b, float d, float e, float u, float u2, float u3)
        {
            float x = (float)((float)((float)(-a + (float)(3f * b)) - (float)(3f * d)) + e);
            float y = (float)((float)((float)((float)(2f * a) - (float)(5f * b)) + (float)(4f * d)) - e);
            float z = (float)(-a + d);
            float sum = (float)((float)((float)((float)(x * u3) + (float)(y * u2)) + (float)(z * u)) + (float)(2f * b));
            return (float)(0.5f * sum);
        }

        static Vector3 Reference(Vector3[] c, float t)
        {
            int s = c.Length - 3;
            int i = Math.Min((int)Math.Floor((float)((double)t * s)), s - 1);
            float u = (float)((double)t * s - i);
            float u2 = (float)((double)u * u), u3 = (float)((double)u * u * u);
            Vector3 a = c[i], b = c[i + 1], d = c[i + 2], e = c[i + 3];
            return new Vector3(Part(a.x, b.x, d.x, e.x, u, u2, u3), Part(a.y, b.y, d.y, e.y, u, u2, u3), Part(a.z, b.z, d.z, e.z, u, u2, u3));
        }

        static Vector3[] Controls(Vector3[] points)
        {
            Vector3[] c = new Vector3[points.Length + 2];
            Array.Copy(points, 0, c, 1, points.Length);
            int last = c.Length - 1;
            c[0] = Mirror(c[1], c[2]);
            c[last] = Mirror(c[last - 1], c[last - 2]);
            if (c[1] == c[last - 1])
            {
                Vector3 start = c[last - 2];
                c[last] = c[2];
                c[0] = start;
            }
            return c;
        }

        // e + (e - f), each component rounded after each operation.
        static Vector3 Mirror(Vector3 e, Vector3 f)
        {
            return new Vector3((float)(e.x + (float)(e.x - f.x)), (float)(e.y + (float)(e.y - f.y)), (float)(e.z + (float)(e.z - f.z)));
        }

        static float Length(Vector3[] points, int chords)
        {
            Vector3[] c = Controls(points);
            Vector3 previous = Reference(c, 0f);
            float length = 0f;
            for (int k = 1; k <= chords; ++k)
            {
                Vector3 current = Reference(c, (float)k / chords);
                length += Vector3.Distance(previous, current);
                previous = current;
            }
            return length;
        }

        static readonly Vector3 P = new Vector3(0f, 0f, 0f), Q = new Vector3(4f, 0f, 1f), R = new Vector3(2f, 1f, 5f);

        [CorvaTest]
        public static void RouteCurvesFollowTheFormulaBitForBit()
        {
            Vector3[][] routes =
            {
                new[] { P, Q },
                new[] { P, Q, R },
                new[] { P, Q, R, P },
                new[] { new Vector3(-3.3f, 0.7f, 1.1f), new Vector3(2.9f, -1.25f, 0.3f), new Vector3(0.1f, 4.4f, -2.2f),
                        new Vector3(7.75f, 3.1f, 5.5f), new Vector3(-1.9f, -0.6f, 9.05f) },
            };
            foreach (Vector3[] route in routes)
            {
                Vector3[] c = Tweener.BuildRouteControls(route);
                Vector3[] expected = Controls(route);
                Assert.Equal(expected.Length, c.Length, "control list length");
                for (int i = 0; i < c.Length; ++i)
                    TweenSupport.Exactly(expected[i], c[i], route.Length + " points: control " + i);
                RouteCurve curve = new RouteCurve(c);
                foreach (float t in new[] { 0f, 0.25f, 0.5f, 1f, 1.2f })
                {
                    Vector3 want = Reference(c, t);
                    TweenSupport.Exactly(want, Tweener.EvaluateRoute(c, t), route.Length + " points at " + t);
                    TweenSupport.Exactly(want, curve.Evaluate(t), route.Length + " points at " + t + " (RouteCurve)");
                }
            }
            // Two points: the outer controls mirror them and the curve is the segment at uniform speed.
            Vector3[] two = Tweener.BuildRouteControls(new[] { P, Q });
            TweenSupport.Exactly(2f * P - Q, two[0], "2p - q");
            TweenSupport.Exactly(2f * Q - P, two[3], "2q - p");
            foreach (float t in new[] { 0.1f, 0.37f, 0.8f })
                TweenSupport.Near(P + (Q - P) * t, Tweener.EvaluateRoute(two, t), 1e-5f, "the segment at " + t);
            Assert.Near(Vector3.Distance(P, Q), Tweener.RouteLength(new[] { P, Q }), 1e-4, "its length is the distance");
            TweenSupport.Exactly(Q, Tweener.RoutePointAt(new[] { P, Q, R }, 0.5f), "three points: the middle one at 0.5");
            Vector3[] closed = Tweener.BuildRouteControls(new[] { P, Q, R, P });
            Vector3[] order = { R, P, Q, R, P, Q };
            for (int i = 0; i < order.Length; ++i)
                TweenSupport.Exactly(order[i], closed[i], "closed route control " + i);

            Vector3[] three = { P, Q, R };
            Assert.Equal(Length(three, 60), Tweener.RouteLength(three), "three points over 60 chords");
            Vector3[] asPoints = Tweener.BuildRouteControls(three);
            Assert.Equal(Length(asPoints, 100), Tweener.RouteLength(asPoints), "the control list as points, over 100 chords");
            Assert.True(Tweener.RouteLength(asPoints) > Tweener.RouteLength(three), "longer with the outer controls");

            Assert.Throws<IndexOutOfRangeException>(() => Tweener.RouteLength(new[] { P }), "one point");
            Assert.Throws<IndexOutOfRangeException>(() => Tweener.RoutePointAt(new Vector3[0], 0.5f), "no points");
            Assert.Throws<IndexOutOfRangeException>(() => Tweener.RoutePointAt(three, -0.5f), "a negative fraction");

            GameObject placed = new GameObject("placed");
            Tweener.PlaceOnRoute(placed, three, 0.5f);
            TweenSupport.Exactly(Q, placed.transform.position, "placed on the route");
            CorvaEngine.Object.DestroyImmediate(placed);
        }

        [CorvaTest]
        public static void TracingWithoutAMethodLogsOneErrorPerLine()
        {
            LogWatch log = new LogWatch();
            Tweener.TraceRouteUnsupported(new[] { P, Q, R });
            Assert.Equal(60, log.Count, "a route of three points: 60 chords");
            log = new LogWatch();
            Tweener.TracePolylineUnsupported(new[] { P, Q, R }, Color.red);
            Assert.Equal(2, log.Count, "a polyline of three points: two segments");
            log = new LogWatch();
            Tweener.TraceRouteUnsupported(new Vector3[0]);
            Tweener.TracePolylineUnsupported(new Transform[0]);
            Tweener.TraceRoute(new[] { P, Q, R });
            Tweener.TracePolyline(new[] { P, Q, R });
            Assert.Equal(0, log.Count, "nothing for empty arrays, and the debug lines log nothing: " + string.Join(" / ", log.Lines.ToArray()));
        }

        static TweenArgTable Route(params object[] more)
        {
            object[] pairs = new object[more.Length + 6];
            pairs[0] = "route"; pairs[1] = new[] { P, Q, R }; pairs[2] = "seconds"; pairs[3] = 1f; pairs[4] = "curve"; pairs[5] = CurveKind.Linear;
            Array.Copy(more, 0, pairs, 6, more.Length);
            return Tweener.BuildArgTable(pairs);
        }

        [CorvaTest]
        public static IEnumerator RouteTweensBuildTheirControlsFromWhereTheObjectStands()
        {
            TweenSupport.Fresh();
            yield return 2;
            // name, start position, table, control list length, first inner control
            object[][] rows =
            {
                new object[] { "on the first point", P, Route(), 5, P },
                new object[] { "elsewhere", new Vector3(-5f, 0f, 0f), Route(), 6, new Vector3(-5f, 0f, 0f) },
                new object[] { "elsewhere, not from there", new Vector3(-5f, 0f, 0f), Route("fromcurrent", false), 5, P },
            };
            foreach (object[] row in rows)
            {
                GameObject target = TweenSupport.Make((string)row[0], (Vector3)row[1]);
                Tweener.TravelTo(target, (TweenArgTable)row[2]);
                yield return null;
                Tweener tween = TweenSupport.Only(target);
                Assert.Equal((int)row[3], tween.vectorSlots.Length, row[0] + ": controls");
                TweenSupport.Exactly((Vector3)row[4], tween.vectorSlots[1], row[0] + ": first inner control");
                CorvaEngine.Object.DestroyImmediate(target);
            }
            GameObject loop = TweenSupport.Make("closed", P);
            Tweener.TravelTo(loop, Tweener.BuildArgTable("route", new[] { P, Q, R, P }, "seconds", 1f));
            yield return null;
            Vector3[] slots = TweenSupport.Only(loop).vectorSlots;
            TweenSupport.Exactly(R, slots[0], "closed: the outer start is the point before the joint");
            TweenSupport.Exactly(Q, slots[slots.Length - 1], "closed: the outer end the point after it");

            GameObject paced = TweenSupport.Make("paced", P);
            Tweener.TravelTo(paced, Route("pace", 2f));
            yield return null;
            // The curve travelled from P through Q to R, 20 chords per point it passes.
            Assert.Near(Length(new[] { P, Q, R }, 60) / 2f, TweenSupport.Only(paced).duration, 1e-4, "duration from the travelled length");

            LogWatch log = new LogWatch();
            GameObject lonely = TweenSupport.Make("lonely"), empty = TweenSupport.Make("empty"), holed = TweenSupport.Make("holed");
            Tweener.TravelTo(lonely, Tweener.BuildArgTable("route", new[] { Q }));
            Tweener.TravelTo(empty, Tweener.BuildArgTable("route", new Vector3[0]));
            Tweener.TravelTo(holed, Tweener.BuildArgTable("route", new Transform[] { loop.transform, null }));
            yield return null;
            Assert.Equal(0, Tweener.tweenTables.FindAll(t => t["subject"] as GameObject == lonely || t["subject"] as GameObject == empty ||
                                                            t["subject"] as GameObject == holed).Count, "the three disposed");
            Assert.True(TweenSupport.Logged(log, "\"route\""), "errors naming the key: " + string.Join(" / ", log.Lines.ToArray()));
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator ARouteTweenStaysOnItsRouteLooksAheadAndEndsOnItsEnd()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject back = TweenSupport.Make("back out", P);
            Tweener.TravelTo(back, Tweener.BuildArgTable("route", new[] { P, Q, R }, "seconds", 0.25f, "curve", CurveKind.BackOut));
            Vector3[] c = Controls(new[] { P, Q, R });
            Tweener tween = TweenSupport.Only(back);
            float elapsed = 0f, progress = 0f;
            bool overshot = false;
            for (int frame = 0; frame < 20 && Tweener.Count(back) > 0; ++frame)
            {
                yield return null;
                if (!tween.inPass && frame > 0)
                    break;
                float eased = Tweener.BackOut(0f, 1f, progress);
                overshot |= eased > 1f;
                TweenSupport.Exactly(Reference(c, Mathf.Clamp01(eased)), back.transform.position, "frame " + frame);
                elapsed += Time.deltaTime;
                progress = elapsed / 0.25f;
            }
            Assert.True(overshot, "BackOut went past 1 and the object stood at the end");
            yield return 2;
            TweenSupport.Exactly(R, back.transform.position, "the end of the route, exactly");

            GameObject expo = TweenSupport.Make("expo out", P);
            Tweener.TravelTo(expo, Tweener.BuildArgTable("route", new[] { P, Q, R }, "seconds", 0.1f));
            yield return 10;
            TweenSupport.Exactly(R, expo.transform.position, "with the default curve too, not 1/1024 short");

            GameObject ahead = TweenSupport.Make("ahead", P);
            Tweener.TravelTo(ahead, Route("alongroute", true, "aheadfraction", 0.1f));
            yield return 2;
            Tweener looking = TweenSupport.Only(ahead);
            looking.progress = 0.95f;
            looking.ApplyTravelRoute();
            TweenSupport.Exactly(Tweener.EvaluateRoute(c, 1f), (Vector3)looking.argTable["facetarget"], "the look-ahead capped at the end");
            looking.progress = 0.5f;
            looking.ApplyTravelRoute();
            TweenSupport.Exactly(Tweener.EvaluateRoute(c, 0.6f), (Vector3)looking.argTable["facetarget"], "0.1 ahead");
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator TheFinalTurnBeginsAfterItsFractionOnceAndGoesWithTheTween()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject target = TweenSupport.Make("final", P);
            Vector3 point = new Vector3(10f, 0f, 10f);
            Tweener.TravelTo(target, Route("alongroute", true, "finalfacepoint", point, "repeat", LoopMode.Restart));
            Tweener tween = TweenSupport.Only(target);
            Assert.Equal(0.6f, tween.argTable["finalfacebegin"], "default begin");
            float shown = 0f, elapsed = 0f;
            GameObject scratch = null;
            for (int frame = 0; frame < 80 && scratch == null; ++frame)
            {
                yield return null;
                if (tween.argTable.ContainsKey("scratchobject"))
                {
                    scratch = (GameObject)tween.argTable["scratchobject"];
                    Assert.True(shown > 0.6f, "begun strictly after 0.6: " + shown);
                    Assert.True(shown - Time.deltaTime / 1f <= 0.6f, "in the first frame after it");
                }
                if (tween.inPass)
                {
                    elapsed += Time.deltaTime;
                    shown = elapsed;
                }
            }
            Assert.True(scratch != null, "a scratch object");
            Tweener turn = TweenSupport.Only(scratch);
            Assert.Near(0.2, turn.duration, 1e-5, "0.2 x the duration");
            Assert.True(tween.argTable["facetarget"] as Transform == scratch.transform, "facing the scratch object");
            Assert.False(tween.argTable.ContainsKey("alongroute"), "no longer along the route");
            // The next pass makes no second turn.
            int frames = 0;
            while (frames++ < 120 && tween.elapsed > 0.5f)
                yield return null;
            yield return 50;
            Assert.True(tween.argTable["scratchobject"] as GameObject == scratch, "the same scratch object");
            tween.Dispose();
            yield return null;
            Assert.True(scratch == null, "destroyed with the tween");
            TweenSupport.Fresh();
        }

        [CorvaTest]
        public static IEnumerator ThePrefaceTurnHoldsTheObjectsTweensUntilItHasTurned()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject target = TweenSupport.Make("preface", P);
            target.transform.eulerAngles = new Vector3(0f, 180f, 0f);
            Tweener.SizeTo(target, Vector3.one * 3f, 2f);
            Tweener.TravelTo(target, Route("prefaceseconds", 0.2f));
            yield return 2;
            Component[] tweens = target.GetComponents(typeof(Tweener));
            Assert.Equal(3, tweens.Length, "size, route and the face tween");
            Tweener route = (Tweener)tweens[1];
            Tweener face = (Tweener)tweens[2];
            Assert.Equal("face", face.kindWord, "a face tween");
            Assert.True(((Tweener)tweens[0]).suspended && route.suspended, "the others suspended");
            Vector3 aim = Tweener.EvaluateRoute(Controls(new[] { P, Q, R }), 0.05f);
            Assert.True((Vector3)face.argTable["facetarget"] == aim, "facing the route at 0.05");
            TweenSupport.Exactly(P, target.transform.position, "not moving yet");
            yield return 16;
            Assert.False(route.suspended || ((Tweener)tweens[0]).suspended, "resumed by the done message");
            Vector3 toAim = aim - P;
            float yaw = (float)(Math.Atan2(toAim.x, toAim.z) * 180.0 / Math.PI);
            Assert.Near(0.0, Mathf.DeltaAngle(yaw, target.transform.eulerAngles.y), 0.5, "turned towards the route");
            yield return 3;
            Assert.True(target.transform.position != P, "and the route goes on");
            TweenSupport.Fresh();
        }
    }
}
