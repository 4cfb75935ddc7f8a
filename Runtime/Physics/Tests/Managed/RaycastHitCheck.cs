// Reads the hit array the engine made, through the script API only: each element's collider, its
// instance ID and the distance, against what the native test expects.
using CorvaEngine;

namespace CorvaTests
{
    public static class RaycastHitCheck
    {
        public static int CountRight(RaycastHit[] hits, int[] colliderIDs, float[] distances)
        {
            if (hits == null || hits.Length != colliderIDs.Length)
                return -1;
            int right = 0;
            for (int i = 0; i < hits.Length; i++)
            {
                Collider collider = hits[i].collider;
                int id = ReferenceEquals(collider, null) ? 0 : collider.GetInstanceID();
                if (id == colliderIDs[i] && hits[i].distance == distances[i])
                    right++;
            }
            return right;
        }

        public static string ElementType(RaycastHit[] hits)
        {
            return hits.GetType().GetElementType().FullName;
        }
    }
}
