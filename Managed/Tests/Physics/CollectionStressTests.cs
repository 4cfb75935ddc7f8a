// Hits written into the script's record while the collector runs at every allocation (the second
// registration of this test sets MONO_GC_DEBUG=collect-before-allocs,disable-minor): 200 colliders whose first
// wrapper is made inside the query, each answered as its own object; a collider's own cast names
// the receiver. A native pointer left in a managed field would be taken for an object here.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.PhysicsTests
{
    public static class CollectionStressTests
    {
        const int kCount = 200;

        [CorvaTest]
        public static IEnumerator HitsStayValidAcrossCollections()
        {
            GameObject[] boxes = new GameObject[kCount];
            for (int i = 0; i < kCount; ++i)
            {
                boxes[i] = GameObject.CreatePrimitive(3);
                boxes[i].transform.position = new Vector3(2 * i, 100, 5);
            }
            yield return null;
            List<string> failures = new List<string>();
            // The records live in a heap array, which the collector scans precisely: a native
            // pointer in one would be taken for an object.
            RaycastHit[] hits = new RaycastHit[kCount];
            for (int i = 0; i < kCount; ++i)
            {
                // The collider has had no wrapper: the query makes it.
                bool answered = Physics.Raycast(new Vector3(2 * i, 100, 0), Vector3.forward, out hits[i], 100f, -1);
                RaycastHit hit = hits[i];
                if (!answered)
                    failures.Add("box " + i + " missed");
                else if (!ReferenceEquals(hit.collider.gameObject, boxes[i]) || hit.distance != 4.5f)
                    failures.Add("box " + i + ": the hit names another object or lies at " + hit.distance);
            }
            for (int i = 0; i < kCount; i += 10)
            {
                Collider receiver = boxes[i].collider;
                if (!receiver.Raycast(new Ray(new Vector3(2 * i, 100, 0), Vector3.forward), out hits[i], 100f) ||
                    !ReferenceEquals(hits[i].collider, receiver))
                    failures.Add("box " + i + ": its own cast did not name it");
            }
            foreach (GameObject box in boxes)
                CorvaEngine.Object.DestroyImmediate(box);
            if (failures.Count > 0)
                Assert.Fail(string.Join("\n", failures.ToArray()));
        }
    }
}
