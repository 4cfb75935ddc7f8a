// The component attributes of script classes: AttributeHelperEngine's three answers called
// directly and the way the engine calls them, and what AddComponent makes of them.
using System;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests.ApplicationTests;

namespace CorvaTests.Components
{
    public static class AttributeTests
    {
        static string Types(Type[] types)
        {
            if (types == null)
                return "null";
            List<string> names = new List<string>();
            foreach (Type t in types)
                names.Add(t == null ? "-" : t.Name);
            return string.Join(" ", names.ToArray());
        }

        static string ComponentNames(GameObject holder)
        {
            List<string> names = new List<string>();
            foreach (Component c in holder.GetComponents(typeof(Component)))
                names.Add(c.GetType().Name);
            return string.Join(" ", names.ToArray());
        }

        [CorvaTest]
        public static void RequiredComponentsDirectlyAndThroughTheEngine()
        {
            // Worked from the declarations: one attribute straight on MonoBehaviour keeps its three
            // slots; below that, own class first, only the types that are there.
            var cases = new KeyValuePair<Type, string>[] {
                new KeyValuePair<Type, string>(typeof(Requirer), "Needed - -"),
                new KeyValuePair<Type, string>(typeof(DeeperRequirer), "Marker OtherMarker Needed"),
                new KeyValuePair<Type, string>(typeof(OddRequirer), "String Vector3 Needed"),
                new KeyValuePair<Type, string>(typeof(Marker), "null"),
                new KeyValuePair<Type, string>(typeof(MonoBehaviour), "null"),
                new KeyValuePair<Type, string>(typeof(NotAScript), "Marker"),
            };
            foreach (var c in cases)
            {
                Assert.Equal(c.Value, Types(AttributeHelperEngine.GetRequiredComponents(c.Key)), c.Key.Name + " directly");
                Assert.Equal(c.Value, Types(Native.EngineRequiredComponents(c.Key)), c.Key.Name + " through the engine");
            }
            Assert.Equal("null", Types(AttributeHelperEngine.GetRequiredComponents(null)), "null");
            // Two declarations on one class: their order is the runtime's, the types are not.
            string twice = Types(AttributeHelperEngine.GetRequiredComponents(typeof(TwiceRequirer)));
            Assert.True(twice == "Marker OtherMarker Deep" || twice == "OtherMarker Deep Marker", twice);
            Assert.Equal(twice, Types(Native.EngineRequiredComponents(typeof(TwiceRequirer))), "through the engine");
        }

        [CorvaTest]
        public static void TheDisallowingTypeIsTheOneNearestMonoBehaviour()
        {
            var cases = new KeyValuePair<Type, Type>[] {
                new KeyValuePair<Type, Type>(typeof(Single), typeof(Single)),
                new KeyValuePair<Type, Type>(typeof(SingleDerived), typeof(Single)),
                new KeyValuePair<Type, Type>(typeof(SingleDeeper), typeof(Single)),
                new KeyValuePair<Type, Type>(typeof(Marker), null),
                new KeyValuePair<Type, Type>(typeof(MonoBehaviour), null),
                new KeyValuePair<Type, Type>(typeof(NotAScript), typeof(NotAScript)),
            };
            foreach (var c in cases)
            {
                Assert.Equal(c.Value, AttributeHelperEngine.GetParentTypeDisallowingMultipleInclusion(c.Key), c.Key.Name + " directly");
                Assert.Equal(c.Value, Native.EngineParentTypeDisallowingMultipleInclusion(c.Key), c.Key.Name + " through the engine");
            }
            Assert.Equal(null, AttributeHelperEngine.GetParentTypeDisallowingMultipleInclusion(null), "null");
        }

        [CorvaTest]
        public static void EditorScriptsAreMarkedOnTheClassOrABase()
        {
            var cases = new KeyValuePair<Type, bool>[] {
                new KeyValuePair<Type, bool>(typeof(EditScript), true),
                new KeyValuePair<Type, bool>(typeof(EditDerived), true),
                new KeyValuePair<Type, bool>(typeof(Marker), false),
                new KeyValuePair<Type, bool>(typeof(MonoBehaviour), false),
                new KeyValuePair<Type, bool>(typeof(NotAScript), true),
            };
            foreach (var c in cases)
            {
                Assert.Equal(c.Value, AttributeHelperEngine.CheckIsEditorScript(c.Key), c.Key.Name + " directly");
                Assert.Equal(c.Value, Native.EngineCheckIsEditorScript(c.Key), c.Key.Name + " through the engine");
            }
            Assert.False(AttributeHelperEngine.CheckIsEditorScript(null), "null");
            Assert.Equal("Tests/Menu", ((MenuPathAttribute)typeof(WithMenu).GetCustomAttributes(typeof(MenuPathAttribute), false)[0]).menuName);
            Assert.Equal(0, ((MenuPathAttribute)typeof(WithMenu).GetCustomAttributes(typeof(MenuPathAttribute), false)[0]).order);
        }

        [CorvaTest]
        public static void AddingAScriptThatRequiresAnotherAddsThatOneFirst()
        {
            // The required script needs its script asset, which adding it once anywhere makes.
            GameObject scratch = new GameObject("Scratch", typeof(Needed));
            GameObject holder = new GameObject("Needy");
            Trace.Awakes.Clear();
            Requirer added = holder.AddComponent<Requirer>();
            Assert.True(added != null, "the script is added");
            Assert.Equal("Transform Needed Requirer", ComponentNames(holder));
            Assert.Equal("Needed@Needy Requirer@Needy", string.Join(" ", Trace.Awakes.ToArray()), "the required one wakes first");
            // Already there: nothing more is added.
            GameObject second = new GameObject("Ready", typeof(Needed));
            second.AddComponent(typeof(Requirer));
            Assert.Equal("Transform Needed Requirer", ComponentNames(second));
            // The required one cannot go while the requirer holds on to it.
            Native.ClearCapturedLog();
            CorvaEngine.Object.DestroyImmediate(holder.GetComponent<Needed>());
            Assert.True(holder.GetComponent<Needed>() != null, "still there");
            Assert.Equal(1, CapturedLog.CountContaining("Can't remove Needed (Script) because Requirer (Script) depends on it"), "and the refusal is logged");
            foreach (GameObject g in new[] { scratch, holder, second })
                CorvaEngine.Object.DestroyImmediate(g);
        }

        [CorvaTest]
        public static void TypesNamingNoComponentClassAreSkipped()
        {
            GameObject scratch = new GameObject("Scratch", typeof(Needed));
            GameObject holder = new GameObject("Odd");
            Native.ClearCapturedLog();
            Assert.True(holder.AddComponent(typeof(OddRequirer)) != null, "the script is added");
            Assert.Equal("Transform Needed OddRequirer", ComponentNames(holder), "String and Vector3 add nothing");
            Assert.Equal(0, Native.CapturedLogCount(), "and nothing is logged");
            CorvaEngine.Object.DestroyImmediate(scratch);
            CorvaEngine.Object.DestroyImmediate(holder);
        }

        [CorvaTest]
        public static void ASecondNoDuplicateScriptIsRefusedWithTheEnginesReason()
        {
            GameObject holder = new GameObject("Lonely", typeof(Single));
            var refusals = new KeyValuePair<Type, string>[] {
                new KeyValuePair<Type, string>(typeof(Single), "Can't add 'Single' to Lonely because a 'Single' is already added to the game object!"),
                new KeyValuePair<Type, string>(typeof(SingleDerived), "Can't add 'SingleDerived' to Lonely because a 'Single' is already added to the game object!"),
                new KeyValuePair<Type, string>(typeof(SingleDeeper), "Can't add 'SingleDeeper' to Lonely because a 'Single' is already added to the game object!"),
            };
            foreach (var r in refusals)
            {
                Native.ClearCapturedLog();
                Assert.True((object)holder.AddComponent(r.Key) == null, r.Key.Name + " is refused");
                Assert.Equal(1, CapturedLog.CountContaining(r.Value), r.Key.Name + ": " + (Native.CapturedLogCount() > 0 ? Native.CapturedLogMessage(0) : "nothing logged"));
            }
            Assert.Equal("Transform Single", ComponentNames(holder), "only the first is held");
            // Another script class is not affected.
            Assert.True(holder.AddComponent<Marker>() != null, "an unrelated script");
            // A derived one first also bars its base.
            GameObject other = new GameObject("Derived", typeof(SingleDerived));
            Assert.True((object)other.AddComponent<Single>() == null, "the base after a derived one");
            CorvaEngine.Object.DestroyImmediate(holder);
            CorvaEngine.Object.DestroyImmediate(other);
        }
    }
}
