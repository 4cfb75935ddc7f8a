// The lookups of GameObject and Component on a real hierarchy (Hierarchy.cs): each plural lookup's
// four flags, shown where they matter (an inactive object, ancestors, the array's element type),
// the two managed searches, and the typed variants.
using System;
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.Components
{
    public static class LookupTests
    {
        struct Row
        {
            public string call;
            public Func<Array> run;
            public string names;
            public Type element;
        }

        static Row R(string call, Func<Array> run, string names, Type element)
        {
            return new Row { call = call, run = run, names = names, element = element };
        }

        // Expected names: CollectDown visits an object, then its children in order; upward the
        // object, then each parent. Without includeInactive, hidden and h1 drop out; GetComponents
        // never drops them.
        [CorvaTest]
        public static void EachPluralLookupPassesItsFlags()
        {
            Hierarchy h = new Hierarchy();
            Component a1Marker = h.a1.GetComponent(typeof(Marker));
            Component hiddenMarker = h.hidden.GetComponent(typeof(Marker));
            Component rootMarker = h.root.GetComponent(typeof(Marker));
            const string down = "root a a1 a1";
            const string downAll = "root a a1 a1 hidden h1";
            const string up = "root top";
            const string upAll = "h1 hidden root top";
            Row[] rows = {
                R("GameObject.GetComponents(Type) on an inactive object", () => h.hidden.GetComponents(typeof(Marker)), "hidden", typeof(Component)),
                R("GameObject.GetComponents(Type), two of a kind", () => h.a1.GetComponents(typeof(Marker)), "a1 a1", typeof(Component)),
                R("GameObject.GetComponents<T>() on an inactive object", () => h.hidden.GetComponents<Marker>(), "hidden", typeof(Marker)),
                R("GameObject.GetComponentsInChildren(Type)", () => h.root.GetComponentsInChildren(typeof(Marker)), down, typeof(Component)),
                R("GameObject.GetComponentsInChildren(Type, false)", () => h.root.GetComponentsInChildren(typeof(Marker), false), down, typeof(Component)),
                R("GameObject.GetComponentsInChildren(Type, true)", () => h.root.GetComponentsInChildren(typeof(Marker), true), downAll, typeof(Component)),
                R("GameObject.GetComponentsInChildren<T>(true)", () => h.root.GetComponentsInChildren<Marker>(true), downAll, typeof(Marker)),
                R("GameObject.GetComponentsInChildren<T>(false)", () => h.root.GetComponentsInChildren<Marker>(false), down, typeof(Marker)),
                R("GameObject.GetComponentsInChildren<T>()", () => h.root.GetComponentsInChildren<Marker>(), down, typeof(Marker)),
                R("GameObject.GetComponentsInParent(Type)", () => h.h1.GetComponentsInParent(typeof(Marker)), up, typeof(Component)),
                R("GameObject.GetComponentsInParent(Type, true)", () => h.h1.GetComponentsInParent(typeof(Marker), true), upAll, typeof(Component)),
                R("GameObject.GetComponentsInParent(Type, false)", () => h.h1.GetComponentsInParent(typeof(Marker), false), up, typeof(Component)),
                R("GameObject.GetComponentsInParent<T>(true)", () => h.h1.GetComponentsInParent<Marker>(true), upAll, typeof(Marker)),
                R("GameObject.GetComponentsInParent<T>()", () => h.h1.GetComponentsInParent<Marker>(), up, typeof(Marker)),
                R("Component.GetComponents(Type)", () => a1Marker.GetComponents(typeof(Marker)), "a1 a1", typeof(Component)),
                R("Component.GetComponents<T>() on an inactive object", () => hiddenMarker.GetComponents<Marker>(), "hidden", typeof(Marker)),
                R("Component.GetComponentsInChildren(Type)", () => rootMarker.GetComponentsInChildren(typeof(Marker)), down, typeof(Component)),
                R("Component.GetComponentsInChildren(Type, true)", () => rootMarker.GetComponentsInChildren(typeof(Marker), true), downAll, typeof(Component)),
                R("Component.GetComponentsInChildren<T>(true)", () => rootMarker.GetComponentsInChildren<Marker>(true), downAll, typeof(Marker)),
                R("Component.GetComponentsInChildren<T>()", () => rootMarker.GetComponentsInChildren<Marker>(), down, typeof(Marker)),
            };
            List<string> wrong = new List<string>();
            foreach (Row row in rows)
            {
                Array found = row.run();
                string names = Hierarchy.Names(found);
                Type element = found.GetType().GetElementType();
                if (names != row.names || element != row.element)
                    wrong.Add(row.call + ": expected [" + row.names + "] of " + row.element.Name + ", got [" + names + "] of " + element.Name);
            }
            h.Remove();
            if (wrong.Count > 0)
                Assert.Fail(string.Join("; ", wrong.ToArray()));
        }

        [CorvaTest]
        public static void GetComponentInChildrenSearchesDepthFirstOverActiveObjects()
        {
            Hierarchy h = new Hierarchy();
            // The object's own component comes before any child's.
            Assert.Equal("Marker@root", Hierarchy.Name(h.root.GetComponentInChildren(typeof(Marker))));
            // The first child's subtree (a1, two levels down) before the second child (b, one level).
            Assert.Equal("Deep@a1", Hierarchy.Name(h.root.GetComponentInChildren(typeof(Deep))));
            // The inactive subtree comes first among root's children that hold one, and is passed over.
            Assert.Equal("OtherMarker@b", Hierarchy.Name(h.root.GetComponentInChildren(typeof(OtherMarker))));
            Assert.Equal("null", Hierarchy.Name(h.hidden.GetComponentInChildren(typeof(Marker))), "an inactive object finds nothing");
            Assert.Equal("null", Hierarchy.Name(h.root.GetComponentInChildren(typeof(HiddenOnly))), "nor does anyone below it");
            Assert.Equal("null", Hierarchy.Name(h.h1.GetComponentInChildren(typeof(Marker))), "an object inactive through its parent");
            Assert.Equal("Deep@a1", Hierarchy.Name(h.root.GetComponentInChildren<Deep>()), "typed");
            Assert.Equal("Marker@a", Hierarchy.Name(h.a.GetComponent<Marker>().GetComponentInChildren(typeof(Marker))), "from a component");
            Assert.Equal("Deep@a1", Hierarchy.Name(h.a.GetComponent<Marker>().GetComponentInChildren<Deep>()), "from a component, typed");
            h.Remove();
        }

        [CorvaTest]
        public static void GetComponentInParentSkipsInactiveAncestorsAndKeepsWalking()
        {
            Hierarchy h = new Hierarchy();
            // h1 and hidden both hold a Marker but are inactive: root's is the first found.
            Assert.Equal("Marker@root", Hierarchy.Name(h.h1.GetComponentInParent(typeof(Marker))));
            Assert.Equal("OtherMarker@b", Hierarchy.Name(h.b.GetComponentInParent(typeof(OtherMarker))), "an active object's own");
            Assert.Equal("null", Hierarchy.Name(h.h1.GetComponentInParent(typeof(OtherMarker))), "held only by inactive objects on the way up");
            Assert.Equal("null", Hierarchy.Name(h.h1.GetComponentInParent(typeof(HiddenOnly))), "held only by an inactive ancestor");
            Assert.Equal("Marker@a1", Hierarchy.Name(h.a1.GetComponentInParent<Marker>()), "typed");
            Assert.Equal("Marker@top", Hierarchy.Name(h.top.GetComponentInParent<Marker>()), "at a root");
            h.Remove();
        }

        [CorvaTest]
        public static void TypedVariantsAnswerNullForAnotherType()
        {
            GameObject holder = new GameObject("Typed", typeof(Marker));
            Marker marker = holder.GetComponent<Marker>();
            Assert.True(marker != null, "the script is found by its own type");
            Assert.True((object)holder.GetComponent<OtherMarker>() == null, "GameObject.GetComponent<T> of another script");
            Assert.True((object)holder.GetComponent<Camera>() == null, "GameObject.GetComponent<T> of an engine class");
            Assert.True((object)marker.GetComponent<OtherMarker>() == null, "Component.GetComponent<T>");
            Assert.True((object)holder.GetComponentInChildren<OtherMarker>() == null, "GetComponentInChildren<T>");
            Assert.True((object)holder.GetComponentInParent<OtherMarker>() == null, "GetComponentInParent<T>");
            Assert.Equal(0, holder.GetComponents<OtherMarker>().Length, "GetComponents<T>");
            Assert.True(holder.GetComponent<Traced>() == marker, "a base class finds the derived script");
            Assert.True(holder.GetComponent<Component>() == holder.transform, "Component finds the Transform first");
            Assert.True(holder.GetComponent("Marker") == marker, "by class name");
            Assert.True(marker.GetComponent("Transform") == holder.transform, "by class name from a component");
            CorvaEngine.Object.DestroyImmediate(holder);
        }

        [CorvaTest]
        public static void ANewGameObjectIsNamedWithATransformAndTakesItsTypesInOrder()
        {
            GameObject plain = new GameObject();
            Assert.Equal("New Game Object", plain.name);
            Assert.True(plain.transform != null, "a transform from the start");
            Assert.True(plain.gameObject == plain, "gameObject is itself");
            Assert.Equal(1, plain.GetComponents(typeof(Component)).Length, "and nothing else");

            Trace.Awakes.Clear();
            GameObject both = new GameObject("XY", typeof(OtherMarker), typeof(Marker));
            Assert.Equal("OtherMarker@XY Marker@XY", string.Join(" ", Trace.Awakes.ToArray()), "woken in array order");
            Component[] all = both.GetComponents(typeof(Component));
            Assert.Equal(3, all.Length);
            Assert.True(all[0] is Transform && all[1] is OtherMarker && all[2] is Marker, "held in array order after the transform");
            CorvaEngine.Object.DestroyImmediate(plain);
            CorvaEngine.Object.DestroyImmediate(both);
        }
    }
}
