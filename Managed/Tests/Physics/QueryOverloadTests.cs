// What each query overload hands the native side, read from the scripted doubles of the pending
// physics calls: the default distance (positive infinity) and mask (-5, every layer but 2), the
// ray's normalised direction, the line cast's unnormalised segment with its length, and the sphere
// cast's capsule with both points at the origin, and a collider's own cast with the collider, the
// ray as built and the distance as given. The single-hit doubles write a distance of 7.25
// into the record they are given, so a caller's own variable shows it was the one passed.
using System;
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.PhysicsTests
{
    public static class QueryOverloadTests
    {
        const float kDoubleHitDistance = 7.25f;

        struct Row
        {
            public string Call;
            public Func<RaycastHit[]> Run;
            public string Native;
            public Row(string call, Func<RaycastHit[]> run, string native) { Call = call; Run = run; Native = native; }
        }

        // A single-hit query answered as a one-element array of its hit, with the query's answer
        // checked.
        static RaycastHit[] Single(string call, bool answered, RaycastHit hit, List<string> failures)
        {
            if (!answered)
                failures.Add(call + ": the double's hit was not answered");
            return new[] { hit };
        }

        [CorvaTest]
        public static void EachOverloadPassesItsDistanceMaskAndDirection()
        {
            Vector3 o = new Vector3(1, 2, 3);
            Vector3 d = new Vector3(0, 0, 2);
            Ray ray = new Ray(o, d);
            List<string> failures = new List<string>();
            RaycastHit hit;
            Row[] rows = {
                new Row("Raycast(origin, direction, out hit)",
                        () => Single("Raycast(o, d, hit)", Physics.Raycast(o, d, out hit), hit, failures),
                        "Internal_Raycast 1 2 3 0 0 2 inf -5"),
                new Row("Raycast(origin, direction, out hit, distance, mask)",
                        () => Single("Raycast(o, d, hit, 10, 1)", Physics.Raycast(o, d, out hit, 10f, 1), hit, failures),
                        "Internal_Raycast 1 2 3 0 0 2 10 1"),
                new Row("Raycast(ray, out hit)",
                        () => Single("Raycast(ray, hit)", Physics.Raycast(ray, out hit), hit, failures),
                        "Internal_Raycast 1 2 3 0 0 1 inf -5"),
                new Row("Raycast(ray, out hit, distance, mask)",
                        () => Single("Raycast(ray, hit, 10, 1)", Physics.Raycast(ray, out hit, 10f, 1), hit, failures),
                        "Internal_Raycast 1 2 3 0 0 1 10 1"),
                // (4, 1, 5) - (1, 1, 1) = (3, 0, 4), of length 5.
                new Row("Linecast(start, end, out hit, mask)",
                        () => Single("Linecast", Physics.Linecast(new Vector3(1, 1, 1), new Vector3(4, 1, 5), out hit, 1), hit, failures),
                        "Internal_Raycast 1 1 1 3 0 4 5 1"),
                new Row("SphereCast(ray, radius, out hit, distance)",
                        () => Single("SphereCast(4)", Physics.SphereCast(ray, 0.5f, out hit, 10f), hit, failures),
                        "Internal_CapsuleCast 1 2 3 1 2 3 0.5 0 0 1 10 -5"),
                new Row("SphereCast(ray, radius, out hit, distance, mask)",
                        () => Single("SphereCast(5)", Physics.SphereCast(ray, 0.5f, out hit, 10f, 1), hit, failures),
                        "Internal_CapsuleCast 1 2 3 1 2 3 0.5 0 0 1 10 1"),
                new Row("Collider.Raycast(ray, out hit, distance)",
                        () => Single("Collider.Raycast", new BoxCollider().Raycast(ray, out hit, 10f), hit, failures),
                        "Collider.Internal_Raycast collider 1 2 3 0 0 1 10"),
                new Row("RaycastAll(ray, distance, mask)", () => Physics.RaycastAll(ray, 10f, 1), "RaycastAll 1 2 3 0 0 1 10 1"),
                new Row("RaycastAll(origin, direction, distance, mask)", () => Physics.RaycastAll(o, d, 10f, 1),
                        "RaycastAll 1 2 3 0 0 2 10 1"),
            };
            foreach (Row row in rows)
            {
                RaycastHit[] hits = null;
                string line = Recorded.Line(() => { hits = row.Run(); });
                if (line != row.Native)
                    failures.Add(row.Call + ": expected \"" + row.Native + "\", got \"" + line + "\"");
                if (hits == null)
                    failures.Add(row.Call + ": no array");
                else if (row.Native.StartsWith("RaycastAll", StringComparison.Ordinal) ? hits.Length != 0
                         : hits.Length != 1 || hits[0].distance != kDoubleHitDistance)
                    failures.Add(row.Call + ": the native side's answer did not come back");
            }
            if (failures.Count > 0)
                Assert.Fail(string.Join("\n", failures.ToArray()));
        }

        [CorvaTest]
        public static void DistancesAndMasksOfAnyValuePassUnchanged()
        {
            Vector3 o = new Vector3(0, 0, 0);
            Vector3 d = new Vector3(0, 1, 0);
            RaycastHit hit;
            string[] expected = {
                "Internal_Raycast 0 0 0 0 1 0 -1 -2147483648",
                "Internal_Raycast 0 0 0 0 1 0 -inf 2147483647",
                "Internal_Raycast 0 0 0 0 1 0 0 0",
                "RaycastAll 0 0 0 0 1 0 inf -1",
                // float.NaN has its sign bit set, and comes through bit for bit.
                "Collider.Internal_Raycast collider 0 0 0 0 1 0 -nan",
                "Collider.Internal_Raycast collider 0 0 0 0 1 0 -inf",
            };
            Collider collider = new SphereCollider();
            string calls = Recorded.During(() =>
            {
                Physics.Raycast(o, d, out hit, -1f, int.MinValue);
                Physics.Raycast(o, d, out hit, float.NegativeInfinity, int.MaxValue);
                Physics.Raycast(o, d, out hit, 0f, 0);
                Physics.RaycastAll(o, d, float.PositiveInfinity, -1);
                collider.Raycast(new Ray(o, d), out hit, float.NaN);
                collider.Raycast(new Ray(o, d), out hit, float.NegativeInfinity);
            });
            Assert.Equal(string.Join("\n", expected), calls);
        }

        // The ray's zero, not-a-number and infinite directions reach the native side as the ray
        // holds them; the line cast's zero-length segment as a zero direction of length 0.
        [CorvaTest]
        public static void BadDirectionsReachTheNativeSideAsGiven()
        {
            RaycastHit hit;
            string[] expected = {
                "Internal_Raycast 0 0 0 0 0 0 inf -5",
                "Internal_Raycast 0 0 0 0 0 0 inf -5",
                "Internal_Raycast 2 2 2 0 0 0 0 -5",
                "Internal_CapsuleCast 0 0 0 0 0 0 1 0 0 0 5 -5",
            };
            string calls = Recorded.During(() =>
            {
                Physics.Raycast(new Ray(Vector3.zero, Vector3.zero), out hit);
                Physics.Raycast(new Ray(Vector3.zero, new Vector3(float.NaN, float.NaN, float.NaN)), out hit);
                Physics.Linecast(new Vector3(2, 2, 2), new Vector3(2, 2, 2), out hit, -5);
                Physics.SphereCast(new Ray(Vector3.zero, Vector3.zero), 1f, out hit, 5f);
            });
            Assert.Equal(string.Join("\n", expected), calls);
        }

        [CorvaTest]
        public static void The2DQueryHandsTheCallersArray()
        {
            Ray ray = new Ray(new Vector3(1, 2, 3), new Vector3(0, 0, 2));
            RaycastHit2D[] results = new RaycastHit2D[2];
            int count = -1;
            Assert.Equal("GetRayIntersectionNonAlloc 1 2 3 0 0 1 2 10 -1",
                         Recorded.Line(() => { count = Physics2D.GetRayIntersectionNonAlloc(ray, results, 10f, -1); }));
            Assert.Equal(0, count, "what the double answered");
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
