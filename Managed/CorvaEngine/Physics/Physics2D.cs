// The 2D ray query into the caller's own array of hit records, which a caller querying every
// frame keeps: nothing is allocated per call.
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public static class Physics2D
    {
        // Created with the class; nothing here reads it.
#pragma warning disable 0414
        static List<Rigidbody2D> m_LastDisabledRigidbody2D = new List<Rigidbody2D>();
#pragma warning restore 0414

        // Writes at most results.Length hits, in the order the 2D module reports them, and answers
        // how many it wrote. A null array is refused here, before the native side could write.
        public static int GetRayIntersectionNonAlloc(Ray ray, RaycastHit2D[] results, float distance, int layerMask)
        {
            if (results == null)
                throw new ArgumentNullException("results");
            return INTERNAL_CALL_GetRayIntersectionNonAlloc(ref ray, results, distance, layerMask);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int INTERNAL_CALL_GetRayIntersectionNonAlloc(ref Ray ray, RaycastHit2D[] results, float distance, int layerMask);
    }
}
