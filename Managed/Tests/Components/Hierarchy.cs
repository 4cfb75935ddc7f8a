// The hierarchy the lookup tests search, built fresh in the running scene for each test:
//
//   sky (inactive)                 Marker
//   top                            Marker
//     root                         Marker
//       a                          Marker
//         a1                       Marker, Marker, Deep
//       hidden (inactive)          Marker, OtherMarker, HiddenOnly
//         h1                       Marker, OtherMarker
//       b                          OtherMarker, Deep
//
// sky is a separate root, never an ancestor: it shows that inactive roots are not searched from
// below. Results are written as the game objects' names in the order found.
using System;
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.Components
{
    public class HiddenOnly : MonoBehaviour { }

    sealed class Hierarchy
    {
        public GameObject sky, top, root, a, a1, hidden, h1, b;

        static GameObject Make(string name, GameObject parent, params Type[] scripts)
        {
            GameObject made = new GameObject(name, scripts);
            if (parent != null)
                made.transform.parent = parent.transform;
            return made;
        }

        public Hierarchy()
        {
            sky = Make("sky", null, typeof(Marker));
            top = Make("top", null, typeof(Marker));
            root = Make("root", top, typeof(Marker));
            a = Make("a", root, typeof(Marker));
            a1 = Make("a1", a, typeof(Marker), typeof(Marker), typeof(Deep));
            hidden = Make("hidden", root, typeof(Marker), typeof(OtherMarker), typeof(HiddenOnly));
            h1 = Make("h1", hidden, typeof(Marker), typeof(OtherMarker));
            b = Make("b", root, typeof(OtherMarker), typeof(Deep));
            hidden.SetActive(false);
            sky.SetActive(false);
        }

        public void Remove()
        {
            CorvaEngine.Object.DestroyImmediate(top);
            CorvaEngine.Object.DestroyImmediate(sky);
        }

        public static string Names(Array found)
        {
            if (found == null)
                return "null";
            List<string> names = new List<string>();
            foreach (Component c in found)
                names.Add(c.gameObject.name);
            return string.Join(" ", names.ToArray());
        }

        public static string Name(Component c)
        {
            return c == null ? "null" : c.GetType().Name + "@" + c.gameObject.name;
        }
    }
}
