// Per-control state objects: one per control ID, made on request with the exact type asked for,
// found by any type they are an instance of; the GUI utility's two calls answer the same.
using System;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class StateCacheTests
    {
        class BaseState { }
        class DerivedState : BaseState { }
        class OtherState { }

        // IDs of their own per test, since the store lives as long as the process.
        const int FirstId = 810001;

        [CorvaTest]
        public static void GetOrCreateKeepsAnExactTypeAndReplacesAnyOther()
        {
            int id = FirstId;
            object first = GuiInternals.GetOrCreate(typeof(DerivedState), id);
            Assert.True(first is DerivedState, "made with the asked type");
            Assert.True(ReferenceEquals(first, GuiInternals.GetOrCreate(typeof(DerivedState), id)), "same id and type: same object");
            object other = GuiInternals.GetOrCreate(typeof(OtherState), id);
            Assert.True(other is OtherState, "another type replaces it");
            object third = GuiInternals.GetOrCreate(typeof(DerivedState), id);
            Assert.False(ReferenceEquals(first, third), "the first type again makes a third object");
            // A base type is no exact match: it replaces the derived object.
            object viaBase = GuiInternals.GetOrCreate(typeof(BaseState), id);
            Assert.Equal(typeof(BaseState), viaBase.GetType());
            Assert.True(ReferenceEquals(viaBase, GuiInternals.Find(typeof(BaseState), id)), "stored under the id");
        }

        [CorvaTest]
        public static void FindAnswersByInstanceTypeAndNullForAnythingElse()
        {
            int id = FirstId + 1;
            object stored = GuiInternals.GetOrCreate(typeof(DerivedState), id);
            var cases = new[] {
                new { type = typeof(DerivedState), id = id, found = true },
                new { type = typeof(BaseState), id = id, found = true },
                new { type = typeof(object), id = id, found = true },
                new { type = typeof(OtherState), id = id, found = false },
                // Never stored: null, not the map's key-not-found exception out of the GUI pass.
                new { type = typeof(DerivedState), id = FirstId + 99, found = false },
            };
            foreach (var c in cases)
            {
                string what = c.type.Name + " for " + c.id;
                object found = GuiInternals.Find(c.type, c.id);
                Assert.Equal(c.found, ReferenceEquals(found, stored), "Find " + what);
                object viaUtility = GUIUtility.FindStateObject(c.type, c.id);
                Assert.True(ReferenceEquals(found, viaUtility), "FindStateObject " + what);
                if (!c.found)
                    Assert.True(found == null, "nothing for " + what);
            }
            Assert.True(ReferenceEquals(stored, GuiInternals.Find(typeof(DerivedState), id)), "Find makes and replaces nothing");
        }

        [CorvaTest]
        public static void StateObjectForIsGetOrCreate()
        {
            int id = FirstId + 2;
            object made = GUIUtility.StateObjectFor(typeof(OtherState), id);
            Assert.True(ReferenceEquals(made, GuiInternals.GetOrCreate(typeof(OtherState), id)), "one store");
            Assert.True(ReferenceEquals(made, GUIUtility.StateObjectFor(typeof(OtherState), id)), "kept");
        }
    }
}
