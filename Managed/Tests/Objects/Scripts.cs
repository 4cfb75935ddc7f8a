// The script classes the object tests attach, make with new or search for.
using System.Collections;
using CorvaEngine;

namespace CorvaTests.Objects
{
    // Counts its updates and the calls made to it by name.
    public class Counter : MonoBehaviour
    {
        public int updates;
        public int ticks;
        public int steps;

        void Update() { ++updates; }
        void Tick() { ++ticks; }

        public IEnumerator Steps()
        {
            for (;;)
            {
                ++steps;
                yield return null;
            }
        }
    }

    // A script class nothing ever attaches: a search for it finds nothing.
    public class NeverAttached : MonoBehaviour
    {
    }

    public class Notes : ScriptableObject
    {
        public int steps;

        public IEnumerator Steps()
        {
            ++steps;
            yield return null;
        }
    }
}
