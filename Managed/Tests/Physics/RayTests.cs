// The ray's constructor normalises the caller's direction as Vector3.normalized does (zero when it
// is not longer than 1e-05 or not a number), and GetPoint walks that direction from the origin.
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.PhysicsTests
{
    public static class RayTests
    {
        struct Row
        {
            public string Name;
            public Vector3 Given, Direction;
            public float Along;
            public Vector3 Point;
            public Row(string name, Vector3 given, Vector3 direction, float along, Vector3 point)
            {
                Name = name; Given = given; Direction = direction; Along = along; Point = point;
            }
        }

        static bool Same(float expected, float actual, float tolerance)
        {
            if (float.IsNaN(expected))
                return float.IsNaN(actual);
            return System.Math.Abs(expected - actual) <= tolerance;
        }

        static bool Same(Vector3 expected, Vector3 actual, float tolerance)
        {
            return Same(expected.x, actual.x, tolerance) && Same(expected.y, actual.y, tolerance) && Same(expected.z, actual.z, tolerance);
        }

        [CorvaTest]
        public static void TheDirectionIsNormalisedAndPointsLieAlongIt()
        {
            Vector3 o = new Vector3(1, 2, 3);
            Row[] rows = {
                new Row("(0, 0, 5)", new Vector3(0, 0, 5), new Vector3(0, 0, 1), 2f, new Vector3(1, 2, 5)),
                new Row("3-4-5", new Vector3(3, 4, 0), new Vector3(0.6f, 0.8f, 0), 10f, new Vector3(7, 10, 3)),
                new Row("already unit", new Vector3(0, -1, 0), new Vector3(0, -1, 0), 4f, new Vector3(1, -2, 3)),
                new Row("behind the origin", new Vector3(0, 0, 5), new Vector3(0, 0, 1), -3f, new Vector3(1, 2, 0)),
                // Below the 1e-05 limit the direction is zero; twice the limit is long enough.
                new Row("length 5e-06", new Vector3(0, 0, 5e-06f), new Vector3(0, 0, 0), 3f, new Vector3(1, 2, 3)),
                new Row("length 2e-05", new Vector3(0, 0, 2e-05f), new Vector3(0, 0, 1), 3f, new Vector3(1, 2, 6)),
                new Row("zero", new Vector3(0, 0, 0), new Vector3(0, 0, 0), 3f, new Vector3(1, 2, 3)),
                new Row("not a number", new Vector3(float.NaN, 0, 0), new Vector3(0, 0, 0), 3f, new Vector3(1, 2, 3)),
                // An infinite length divides infinity by itself: not a number, the zeros stay zero.
                new Row("infinite", new Vector3(float.PositiveInfinity, 0, 0), new Vector3(float.NaN, 0, 0), 1f,
                        new Vector3(float.NaN, 2, 3)),
            };
            List<string> failures = new List<string>();
            foreach (Row row in rows)
            {
                Ray ray = new Ray(o, row.Given);
                if (!Same(o, ray.origin, 0f))
                    failures.Add(row.Name + ": origin " + Recorded.Text(ray.origin));
                if (!Same(row.Direction, ray.direction, 1e-7f))
                    failures.Add(row.Name + ": expected direction " + Recorded.Text(row.Direction) + ", got " + Recorded.Text(ray.direction));
                Vector3 point = ray.GetPoint(row.Along);
                if (!Same(row.Point, point, 1e-5f))
                    failures.Add(row.Name + ": expected GetPoint(" + Recorded.Text(row.Along) + ") " + Recorded.Text(row.Point) + ", got "
                                 + Recorded.Text(point));
            }
            if (failures.Count > 0)
                Assert.Fail(string.Join("\n", failures.ToArray()));
        }
    }
}
