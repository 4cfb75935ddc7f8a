// The plane's normal-and-distance form worked by hand: the constant term from the caller's normal
// before normalising, the signed point distance, and the ray intersection with its parallel and
// behind-the-origin answers.
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.PhysicsTests
{
    public static class PlaneTests
    {
        static void ExpectSame(string what, Vector3 expected, Vector3 actual, List<string> failures)
        {
            if (expected.x != actual.x || expected.y != actual.y || expected.z != actual.z)
                failures.Add(what + ": expected " + Recorded.Text(expected) + ", got " + Recorded.Text(actual));
        }

        static void ExpectSame(string what, float expected, float actual, List<string> failures)
        {
            if (!(expected == actual || float.IsNaN(expected) && float.IsNaN(actual)))
                failures.Add(what + ": expected " + Recorded.Text(expected) + ", got " + Recorded.Text(actual));
        }

        static void Report(List<string> failures)
        {
            if (failures.Count > 0)
                Assert.Fail(string.Join("\n", failures.ToArray()));
        }

        struct FormRow
        {
            public string Name;
            public Vector3 InNormal, InPoint, Normal;
            public float Distance;
            public Vector3 Probe;
            public float ProbeDistance;
            public FormRow(string name, Vector3 inNormal, Vector3 inPoint, Vector3 normal, float distance, Vector3 probe, float probeDistance)
            {
                Name = name; InNormal = inNormal; InPoint = inPoint; Normal = normal; Distance = distance; Probe = probe;
                ProbeDistance = probeDistance;
            }
        }

        static readonly FormRow[] s_Forms = {
            // -Dot((0, 2, 0), (0, 1, 0)) = -2 with the caller's normal; the normalised one would give -1.
            new FormRow("long normal, its point", new Vector3(0, 2, 0), new Vector3(0, 1, 0), new Vector3(0, 1, 0), -2f,
                        new Vector3(0, 1, 0), -1f),
            new FormRow("long normal, the point it lies on", new Vector3(0, 2, 0), new Vector3(0, 1, 0), new Vector3(0, 1, 0), -2f,
                        new Vector3(0, 2, 0), 0f),
            new FormRow("unit normal, its point", new Vector3(0, 1, 0), new Vector3(4, 3, -2), new Vector3(0, 1, 0), -3f,
                        new Vector3(4, 3, -2), 0f),
            new FormRow("unit normal, above", new Vector3(0, 1, 0), new Vector3(4, 3, -2), new Vector3(0, 1, 0), -3f,
                        new Vector3(5, 4, -7), 1f),
            // (3, 0, 4) has length 5: the normal is (0.6, 0, 0.8), the term -Dot((3, 0, 4), (1, 0, 0)) = -3.
            new FormRow("3-4-5 normal, origin", new Vector3(3, 0, 4), new Vector3(1, 0, 0), new Vector3(0.6f, 0, 0.8f), -3f,
                        new Vector3(0, 0, 0), -3f),
            new FormRow("negative side", new Vector3(0, 0, -1), new Vector3(0, 0, 5), new Vector3(0, 0, -1), 5f,
                        new Vector3(0, 0, 7), -2f),
            // A normal too short to normalise becomes zero; the term still comes from it.
            new FormRow("zero normal", new Vector3(0, 0, 0), new Vector3(1, 2, 3), new Vector3(0, 0, 0), 0f,
                        new Vector3(9, 9, 9), 0f),
        };

        [CorvaTest]
        public static void ConstructorAndSetNormalAndPositionGiveTheNormalForm()
        {
            List<string> failures = new List<string>();
            foreach (FormRow row in s_Forms)
            {
                Plane made = new Plane(row.InNormal, row.InPoint);
                Plane set = new Plane(new Vector3(1, 0, 0), new Vector3(7, 7, 7));
                set.SetNormalAndPosition(row.InNormal, row.InPoint);
                foreach (KeyValuePair<string, Plane> p in new[] {
                             new KeyValuePair<string, Plane>(row.Name + ", constructed", made),
                             new KeyValuePair<string, Plane>(row.Name + ", set", set) })
                {
                    ExpectSame(p.Key + ": normal", row.Normal, p.Value.normal, failures);
                    ExpectSame(p.Key + ": distance", row.Distance, p.Value.distance, failures);
                    ExpectSame(p.Key + ": distance to " + Recorded.Text(row.Probe), row.ProbeDistance,
                               p.Value.GetDistanceToPoint(row.Probe), failures);
                }
            }
            Report(failures);
        }

        [CorvaTest]
        public static void TheSettersStoreWhatTheyAreGiven()
        {
            Plane p = new Plane(new Vector3(0, 1, 0), new Vector3(0, 0, 0));
            p.normal = new Vector3(0, 0, 2);
            p.distance = 1f;
            Assert.Equal(2f, p.normal.z, "the normal setter does not normalise");
            // 2 * 3 + 1 with the normal as written.
            Assert.Equal(7f, p.GetDistanceToPoint(new Vector3(5, 5, 3)));
        }

        struct CastRow
        {
            public string Name;
            public Plane Plane;
            public Ray Ray;
            public bool Hit;
            public float Enter;
            public CastRow(string name, Plane plane, Ray ray, bool hit, float enter) { Name = name; Plane = plane; Ray = ray; Hit = hit; Enter = enter; }
        }

        [CorvaTest]
        public static void RaycastAnswersInFrontParallelAndBehind()
        {
            Plane ground = new Plane(new Vector3(0, 1, 0), new Vector3(0, 0, 0));
            Vector3 above = new Vector3(1, 5, -2);
            CastRow[] rows = {
                new CastRow("straight down", ground, new Ray(above, new Vector3(0, -1, 0)), true, 5f),
                // The direction is normalised: (0, -3, 4) / 5, so the plane is 5 / 0.6 along it.
                new CastRow("slanted", ground, new Ray(above, new Vector3(0, -3, 4)), true, 5f / 0.6f),
                new CastRow("parallel", ground, new Ray(above, new Vector3(1, 0, 0)), false, 0f),
                new CastRow("plane behind", ground, new Ray(above, new Vector3(0, 1, 0)), false, -5f),
                new CastRow("origin on the plane", ground, new Ray(new Vector3(3, 0, 3), new Vector3(0, -1, 0)), false, 0f),
                // The long-normal plane lies at y = 2, not at the given point y = 1.
                new CastRow("long-normal plane", new Plane(new Vector3(0, 2, 0), new Vector3(0, 1, 0)),
                            new Ray(new Vector3(0, 0, 0), new Vector3(0, 1, 0)), true, 2f),
                // A zero direction is parallel to everything.
                new CastRow("zero direction", ground, new Ray(above, new Vector3(0, 0, 0)), false, 0f),
            };
            List<string> failures = new List<string>();
            foreach (CastRow row in rows)
            {
                float enter = 123f;
                bool hit = row.Plane.Raycast(row.Ray, out enter);
                if (hit != row.Hit)
                    failures.Add(row.Name + ": expected " + row.Hit + ", got " + hit);
                if (System.Math.Abs(enter - row.Enter) > 1e-5f)
                    failures.Add(row.Name + ": expected enter " + Recorded.Text(row.Enter) + ", got " + Recorded.Text(enter));
            }
            Report(failures);
        }
    }
}
