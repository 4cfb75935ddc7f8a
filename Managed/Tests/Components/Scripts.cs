// The script classes the component tests attach, search for and ask about their attributes.
using System;
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.Components
{
    // Every script here writes its Awake into one trace, so that the order of adding shows.
    public static class Trace
    {
        public static readonly List<string> Awakes = new List<string>();
        public static readonly List<string> Heard = new List<string>();
    }

    public class Traced : MonoBehaviour
    {
        void Awake() { Trace.Awakes.Add(GetType().Name + "@" + gameObject.name); }
    }

    public class Marker : Traced { }
    public class OtherMarker : Traced { }
    public class Deep : Traced { }

    // Hears messages by name, with and without a value.
    public class Listener : Traced
    {
        void Hear(object value) { Trace.Heard.Add(gameObject.name + ":" + (value == null ? "null" : value.ToString())); }
        void Ping() { Trace.Heard.Add(gameObject.name + ":ping"); }
        // Names past plain ASCII and past the host's 256-character local buffer take the
        // runtime's conversion; both must still find their method.
        void Grüße() { Trace.Heard.Add(gameObject.name + ":grüße"); }
        void LongNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameNameName() { Trace.Heard.Add(gameObject.name + ":long"); }
    }

    public class Needed : Traced { }

    // Straight on MonoBehaviour, so that its one declaration keeps all three slots.
    [RequiresComponents(typeof(Needed))]
    public class Requirer : MonoBehaviour
    {
        void Awake() { Trace.Awakes.Add(GetType().Name + "@" + gameObject.name); }
    }

    // Below a class with one declaration: its own declaration with a gap, then the base's type.
    [RequiresComponents(typeof(Marker), null, typeof(OtherMarker))]
    public class DeeperRequirer : Requirer { }

    // Two declarations straight on MonoBehaviour: a list of the non-null types, not three slots.
    [RequiresComponents(typeof(Marker))]
    [RequiresComponents(typeof(OtherMarker), typeof(Deep))]
    public class TwiceRequirer : Traced { }

    // Types that name no component class: a plain runtime type, an engine value type, a type
    // that is neither, next to one real requirement.
    [RequiresComponents(typeof(string), typeof(Vector3), typeof(Needed))]
    public class OddRequirer : MonoBehaviour { }

    [NoDuplicateComponent]
    public class Single : Traced { }
    public class SingleDerived : Single { }

    // Both levels forbid duplicates: the one nearest MonoBehaviour is the answer.
    [NoDuplicateComponent]
    public class SingleDeeper : Single { }

    [RunsInEditMode]
    public class EditScript : MonoBehaviour { }
    public class EditDerived : EditScript { }

    // The attribute on a class that is no script: the walks stop at null, not only at MonoBehaviour.
    [RequiresComponents(typeof(Marker))]
    [NoDuplicateComponent]
    [RunsInEditMode]
    public class NotAScript { }

    // Carries a menu path, which nothing in the player reads.
    [MenuPath("Tests/Menu")]
    public class WithMenu : MonoBehaviour { }
}
