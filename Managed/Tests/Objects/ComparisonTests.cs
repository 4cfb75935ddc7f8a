// Engine-object comparison: a wrapper with no live native object, whether destroyed or never
// connected, is null to every comparison; live wrappers are equal when they wrap one native object.
using System;
using CorvaEngine;

namespace CorvaTests.Objects
{
    public static class ComparisonTests
    {
        static readonly string[] s_Names = { "null", "live", "destroyed", "new script", "new scriptable", "destroyed script" };

        // The six kinds of wrapper, in the order of s_Names.
        static CorvaEngine.Object[] Kinds()
        {
            GameObject live = new GameObject("Live");
            GameObject destroyed = new GameObject("Destroyed");
            CorvaEngine.Object.DestroyImmediate(destroyed);
            Counter newScript = new Counter();
            Notes newScriptable = new Notes();
            GameObject holder = new GameObject("Holder");
            Counter destroyedScript = (Counter)holder.AddComponent(typeof(Counter));
            CorvaEngine.Object.DestroyImmediate(destroyedScript);
            return new CorvaEngine.Object[] { null, live, destroyed, newScript, newScriptable, destroyedScript };
        }

        [CorvaTest]
        public static void EveryPairComparesByLivenessThenIdentity()
        {
            // 1: x == y. Every wrapper without a live native object equals null and every other such
            // wrapper; the two live ones are different objects.
            int[,] equal =
            {
                //  null live dest new  nSO  dScr
                {   1,   0,   1,   1,   0,   1 }, // null
                {   0,   1,   0,   0,   0,   0 }, // live
                {   1,   0,   1,   1,   0,   1 }, // destroyed
                {   1,   0,   1,   1,   0,   1 }, // new script
                {   0,   0,   0,   0,   1,   0 }, // new scriptable
                {   1,   0,   1,   1,   0,   1 }, // destroyed script
            };
            CorvaEngine.Object[] kinds = Kinds();
            for (int x = 0; x < kinds.Length; ++x)
            {
                for (int y = 0; y < kinds.Length; ++y)
                {
                    string pair = s_Names[x] + " against " + s_Names[y];
                    bool expected = equal[x, y] == 1;
                    Assert.Equal(expected, kinds[x] == kinds[y], "== of " + pair);
                    Assert.Equal(!expected, kinds[x] != kinds[y], "!= of " + pair);
                    if ((object)kinds[x] != null)
                        Assert.Equal(expected, kinds[x].Equals(kinds[y]), "Equals of " + pair);
                }
            }
        }

        [CorvaTest]
        public static void TruthAndTheOtherTestsAgreeOnWhatIsGone()
        {
            bool[] alive = { false, true, false, false, true, false };
            CorvaEngine.Object[] kinds = Kinds();
            for (int i = 0; i < kinds.Length; ++i)
            {
                CorvaEngine.Object o = kinds[i];
                Assert.Equal(alive[i], (bool)o, "bool of " + s_Names[i]);
                Assert.Equal(!alive[i], o == null, "== null of " + s_Names[i]);
                Assert.Equal(!alive[i], null == o, "null == of " + s_Names[i]);
                // A plain reference test still sees every instance but the null reference.
                Assert.Equal(i == 0, (object)o == null, "reference test of " + s_Names[i]);
                if (i != 0)
                    Assert.Equal(!alive[i], o.Equals("text"), "Equals of a text with " + s_Names[i]);
            }
        }

        [CorvaTest]
        public static void ScriptObjectsLoseTheirIdentityWhenDestroyed()
        {
            CorvaEngine.Object[] kinds = Kinds();
            Assert.True(kinds[1].GetInstanceID() != 0, "a live game object has an instance ID");
            Assert.True(kinds[2].GetInstanceID() != 0, "a destroyed game object keeps its instance ID");
            Assert.False(Native.IsObjectAlive(kinds[2].GetInstanceID()), "which names no object any more");
            Assert.Equal(0, kinds[3].GetInstanceID(), "a script made with new has none");
            Assert.True(kinds[4].GetInstanceID() != 0, "a scriptable object made with new has one");
            Assert.Equal(0, kinds[5].GetInstanceID(), "a destroyed script object's is cleared");
            for (int i = 1; i < kinds.Length; ++i)
                Assert.Equal(kinds[i].GetInstanceID(), kinds[i].GetHashCode(), "hash of " + s_Names[i]);
        }

        [CorvaTest]
        public static void ANewScriptableObjectIsConnectedWithAWarning()
        {
            Native.ClearCapturedLog();
            Notes notes = new Notes();
            Assert.True(notes, "connected during construction");
            Assert.True(Native.IsObjectAlive(notes.GetInstanceID()), "to a registered native object");
            int warnings = 0;
            for (int i = 0; i < Native.CapturedLogCount(); ++i)
            {
                string message = Native.CapturedLogMessage(i);
                if (message.Contains("Notes") && message.Contains("ScriptableObject.CreateInstance"))
                    ++warnings;
            }
            Assert.Equal(1, warnings, "one warning names the class and the way to create it");
        }

        [CorvaTest]
        public static void TwoWrappersOfOneObjectAreEqualAndHashToItsInstanceID()
        {
            GameObject original = new GameObject("Twinned");
            Counter script = (Counter)original.AddComponent(typeof(Counter));
            GameObject withPointer = Wrappers.Twin(original, true);
            GameObject byID = Wrappers.Twin(original, false);
            Counter scriptTwin = Wrappers.Twin(script, true);
            try
            {
                Assert.False(object.ReferenceEquals(original, withPointer), "a second managed instance");
                Assert.False(Wrappers.HasPointer(byID), "a wrapper known only by its instance ID");
                int id = original.GetInstanceID();
                foreach (GameObject twin in new[] { withPointer, byID })
                {
                    Assert.True(twin == original && original == twin, "== both ways");
                    Assert.False(twin != original, "!=");
                    Assert.True(twin.Equals(original) && original.Equals(twin), "Equals both ways");
                    Assert.Equal(id, twin.GetHashCode(), "hash");
                    Assert.Equal(id, original.GetHashCode(), "the original's hash");
                    Assert.True(twin, "alive");
                }
                Assert.True(scriptTwin == script, "two wrappers of one script component");
                Assert.Equal(script.GetInstanceID(), scriptTwin.GetHashCode());
                // A script object is alive only through its pointer: its ID alone does not count.
                Counter scriptByID = Wrappers.Twin(script, false);
                Assert.False(scriptByID, "a script known only by its instance ID");
                Assert.True(scriptByID == null && scriptByID != script, "counts as null");
                Assert.False(script == new GameObject("Other"), "different objects differ");
            }
            finally
            {
                Wrappers.Disconnect(withPointer);
                Wrappers.Disconnect(scriptTwin);
            }
        }
    }
}
