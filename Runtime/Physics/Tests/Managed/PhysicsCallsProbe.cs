// The benchmark's loops from C#: the closest-hit ray, every hit of a ray, and an internal call that
// does nothing, each run count times; each returns what it saw so the loop cannot be dropped.
using CorvaEngine;

namespace CorvaTests
{
    public static class PhysicsCallsProbe
    {
        public static int Raycasts(int count)
        {
            int hits = 0;
            RaycastHit hit;
            Vector3 origin = new Vector3(0, 0, 0), direction = new Vector3(0, 0, 1);
            for (int i = 0; i < count; ++i)
                if (Physics.Raycast(origin, direction, out hit, float.PositiveInfinity, -1))
                    ++hits;
            return hits;
        }

        public static int RaycastAlls(int count)
        {
            int hits = 0;
            Vector3 origin = new Vector3(0, 0, 0), direction = new Vector3(0, 0, 1);
            for (int i = 0; i < count; ++i)
                hits += Physics.RaycastAll(origin, direction, float.PositiveInfinity, -1).Length;
            return hits;
        }

        public static int Noops(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
                sum += HostTestCalls.Noop(i);
            return sum;
        }
    }
}
