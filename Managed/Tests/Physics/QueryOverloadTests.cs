// What each query overload hands the physics layer, seen in what it hits among boxes placed by
// hand: the default distance (positive infinity) and mask (-5, every layer but 2), the ray's
// normalised direction, the line cast's segment with its length, the sphere cast's capsule with
// both points at the origin, a collider's own cast, and bad distances, masks and directions; a
// null 2D results array refused before the native side.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.PhysicsTests
{
    public static class QueryOverloadTests
    {
        // Two unit boxes ahead of the origin along +z: the near one at z = 3 on layer 2 ("Ignore
        // Raycast", outside the default mask -5), its face at 2.5; the far one at z = 5 on layer 0,
        // its face at 4.5. Every test removes them.
        static GameObject[] Boxes()
        {
            GameObject near = GameObject.CreatePrimitive(3);
            near.transform.position = new Vector3(0, 0, 3);
            near.layer = 2;
            GameObject far = GameObject.CreatePrimitive(3);
            far.transform.position = new Vector3(0, 0, 5);
            return new[] { near, far };
        }

        static void Remove(GameObject[] objects)
        {
            foreach (GameObject o in objects)
                CorvaEngine.Object.DestroyImmediate(o);
        }

        struct Row
        {
            public string Call;
            public Func<RaycastHit[]> Run;
            public float[] Distances;
            public Row(string call, Func<RaycastHit[]> run, params float[] distances) { Call = call; Run = run; Distances = distances; }
        }

        static RaycastHit[] Single(bool answered, RaycastHit hit)
        {
            return answered ? new[] { hit } : new RaycastHit[0];
        }

        static void Check(Row[] rows, List<string> failures)
        {
            foreach (Row row in rows)
            {
                RaycastHit[] hits = row.Run();
                if (hits == null)
                {
                    failures.Add(row.Call + ": no array");
                    continue;
                }
                List<float> got = new List<float>();
                foreach (RaycastHit h in hits)
                    got.Add(h.distance);
                got.Sort();
                bool same = got.Count == row.Distances.Length;
                for (int i = 0; same && i < got.Count; ++i)
                    same = Math.Abs(got[i] - row.Distances[i]) <= 1e-4;
                if (!same)
                    failures.Add(row.Call + ": expected hits at [" + string.Join(", ", Array.ConvertAll<float, string>(row.Distances, Recorded.Text)) +
                                 "], got [" + string.Join(", ", got.ConvertAll<string>(Recorded.Text).ToArray()) + "]");
            }
        }

        // The defaults (distance positive infinity, mask -5), the normalised ray, the line's
        // segment length as its distance and the sphere cast's capsule, each seen in what it hits.
        // The direction (0, 0, 2) is not a unit one: distances are world lengths all the same.
        [CorvaTest]
        public static IEnumerator EachOverloadPassesItsDistanceMaskAndDirection()
        {
            GameObject[] boxes = Boxes();
            yield return null;
            Collider near = boxes[0].collider, far = boxes[1].collider;
            Vector3 o = Vector3.zero;
            Vector3 d = new Vector3(0, 0, 2);
            Ray ray = new Ray(o, d);
            RaycastHit hit;
            Row[] rows = {
                new Row("Raycast(origin, direction, out hit)", () => Single(Physics.Raycast(o, d, out hit), hit), 4.5f),
                new Row("Raycast(origin, direction, out hit, 10, -1)", () => Single(Physics.Raycast(o, d, out hit, 10f, -1), hit), 2.5f),
                new Row("Raycast(origin, direction, out hit, 2, -1)", () => Single(Physics.Raycast(o, d, out hit, 2f, -1), hit)),
                new Row("Raycast(ray, out hit)", () => Single(Physics.Raycast(ray, out hit), hit), 4.5f),
                new Row("Raycast(ray, out hit, 10, 4)", () => Single(Physics.Raycast(ray, out hit, 10f, 4), hit), 2.5f),
                new Row("Raycast(ray, out hit, 4, 1)", () => Single(Physics.Raycast(ray, out hit, 4f, 1), hit)),
                // A segment of length 4.4 reaches the near face at 2.5; one of 2.4 does not.
                new Row("Linecast to 4.4", () => Single(Physics.Linecast(o, new Vector3(0, 0, 4.4f), out hit, -1), hit), 2.5f),
                new Row("Linecast to 2.4", () => Single(Physics.Linecast(o, new Vector3(0, 0, 2.4f), out hit, -1), hit)),
                // A sphere of radius 0.5 touches a face 0.5 before the ray does.
                new Row("SphereCast(ray, 0.5, out hit, 10)", () => Single(Physics.SphereCast(ray, 0.5f, out hit, 10f), hit), 4f),
                new Row("SphereCast(ray, 0.5, out hit, 10, -1)", () => Single(Physics.SphereCast(ray, 0.5f, out hit, 10f, -1), hit), 2f),
                new Row("near.Raycast(ray, out hit, 10)", () => Single(near.Raycast(ray, out hit, 10f), hit), 2.5f),
                new Row("far.Raycast(ray, out hit, 10)", () => Single(far.Raycast(ray, out hit, 10f), hit), 4.5f),
                new Row("RaycastAll(ray, 10, -1)", () => Physics.RaycastAll(ray, 10f, -1), 2.5f, 4.5f),
                new Row("RaycastAll(origin, direction, 10, 1)", () => Physics.RaycastAll(o, d, 10f, 1), 4.5f),
                new Row("RaycastAll(ray, 3, -1)", () => Physics.RaycastAll(ray, 3f, -1), 2.5f),
            };
            List<string> failures = new List<string>();
            Check(rows, failures);
            Remove(boxes);
            if (failures.Count > 0)
                Assert.Fail(string.Join("\n", failures.ToArray()));
        }

        // Negative, infinite and NaN distances and any mask as bits: only layers whose bit is set
        // are hit, and no distance that is not a length hits anything.
        [CorvaTest]
        public static IEnumerator DistancesAndMasksOfAnyValuePassUnchanged()
        {
            GameObject[] boxes = Boxes();
            yield return null;
            Collider near = boxes[0].collider;
            Vector3 o = Vector3.zero, d = Vector3.forward;
            Ray ray = new Ray(o, d);
            RaycastHit hit;
            Row[] rows = {
                new Row("distance -1", () => Single(Physics.Raycast(o, d, out hit, -1f, -1), hit)),
                new Row("distance -inf", () => Single(Physics.Raycast(o, d, out hit, float.NegativeInfinity, -1), hit)),
                new Row("distance NaN", () => Single(Physics.Raycast(o, d, out hit, float.NaN, -1), hit)),
                new Row("distance 0", () => Single(Physics.Raycast(o, d, out hit, 0f, -1), hit)),
                new Row("mask 0", () => Single(Physics.Raycast(o, d, out hit, 10f, 0), hit)),
                new Row("mask int.MinValue (layer 31)", () => Single(Physics.Raycast(o, d, out hit, 10f, int.MinValue), hit)),
                new Row("mask int.MaxValue", () => Single(Physics.Raycast(o, d, out hit, 10f, int.MaxValue), hit), 2.5f),
                new Row("RaycastAll, distance NaN", () => Physics.RaycastAll(o, d, float.NaN, -1)),
                new Row("RaycastAll, distance -1", () => Physics.RaycastAll(o, d, -1f, -1)),
                new Row("RaycastAll, mask 1", () => Physics.RaycastAll(o, d, float.PositiveInfinity, 1), 4.5f),
                new Row("collider cast, distance NaN", () => Single(near.Raycast(ray, out hit, float.NaN), hit)),
                new Row("collider cast, distance -inf", () => Single(near.Raycast(ray, out hit, float.NegativeInfinity), hit)),
                new Row("collider cast, distance +inf", () => Single(near.Raycast(ray, out hit, float.PositiveInfinity), hit), 2.5f),
            };
            List<string> failures = new List<string>();
            Check(rows, failures);
            Remove(boxes);
            if (failures.Count > 0)
                Assert.Fail(string.Join("\n", failures.ToArray()));
        }

        // The ray's zero, not-a-number and infinite directions, and the line cast's zero-length
        // segment, hit nothing, though a box sits at the origin's end of each.
        [CorvaTest]
        public static IEnumerator BadDirectionsHitNothing()
        {
            GameObject[] boxes = Boxes();
            yield return null;
            Vector3 nan = new Vector3(float.NaN, float.NaN, float.NaN);
            RaycastHit hit;
            Row[] rows = {
                new Row("zero ray", () => Single(Physics.Raycast(new Ray(Vector3.zero, Vector3.zero), out hit), hit)),
                new Row("NaN ray", () => Single(Physics.Raycast(new Ray(Vector3.zero, nan), out hit), hit)),
                new Row("infinite direction", () => Single(Physics.Raycast(Vector3.zero, new Vector3(0, 0, float.PositiveInfinity), out hit), hit)),
                new Row("zero line inside the far box", () => Single(Physics.Linecast(new Vector3(0, 0, 5), new Vector3(0, 0, 5), out hit, -1), hit)),
                new Row("zero sphere cast", () => Single(Physics.SphereCast(new Ray(Vector3.zero, Vector3.zero), 1f, out hit, 5f), hit)),
                new Row("NaN RaycastAll", () => Physics.RaycastAll(Vector3.zero, nan, 10f, -1)),
                new Row("zero collider cast", () => Single(boxes[1].collider.Raycast(new Ray(Vector3.zero, Vector3.zero), out hit, 10f), hit)),
                new Row("NaN collider cast", () => Single(boxes[1].collider.Raycast(new Ray(Vector3.zero, nan), out hit, 10f), hit)),
            };
            List<string> failures = new List<string>();
            Check(rows, failures);
            Remove(boxes);
            if (failures.Count > 0)
                Assert.Fail(string.Join("\n", failures.ToArray()));
        }

        [CorvaTest]
        public static void ANull2DResultsArrayIsRefusedBeforeTheNativeSide()
        {
            Ray ray = new Ray(Vector3.zero, Vector3.forward);
            ArgumentNullException refused = null;
            string calls = Recorded.During(() =>
            {
                refused = Assert.Throws<ArgumentNullException>(() => Physics2D.GetRayIntersectionNonAlloc(ray, null, 10f, -1));
            });
            Assert.Equal("results", refused.ParamName);
            Assert.Equal("", calls, "internal calls made");
        }
    }
}
