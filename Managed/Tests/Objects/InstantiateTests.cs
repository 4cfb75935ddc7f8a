// Cloning and searching: a null source is refused before any native work, a dead one by the
// internal call; a search that finds nothing answers null.
using System;
using CorvaEngine;

namespace CorvaTests.Objects
{
    public static class InstantiateTests
    {
        static int GameObjectCount()
        {
            return CorvaEngine.Object.FindObjectsOfType(typeof(GameObject)).Length;
        }

        [CorvaTest]
        public static void ANullSourceRaisesAndClonesNothing()
        {
            new GameObject("Present");
            int before = GameObjectCount();
            ArgumentException plain = Assert.Throws<ArgumentException>(() => CorvaEngine.Object.Instantiate(null));
            ArgumentException placed = Assert.Throws<ArgumentException>(
                () => CorvaEngine.Object.Instantiate(null, new Vector3(1, 2, 3), Quaternion.identity));
            Assert.True(plain.Message.Contains("null") && placed.Message.Contains("null"), "the messages say the source is null");
            Assert.Equal(before, GameObjectCount(), "no game object was made");
        }

        [CorvaTest]
        public static void ADeadSourcePassesTheCheckAndFailsInTheCall()
        {
            GameObject gone = new GameObject("Gone");
            CorvaEngine.Object.DestroyImmediate(gone);
            int before = GameObjectCount();
            Assert.Throws<NullReferenceException>(() => CorvaEngine.Object.Instantiate(gone));
            Assert.Throws<NullReferenceException>(
                () => CorvaEngine.Object.Instantiate(gone, Vector3.zero, Quaternion.identity));
            Assert.Throws<NullReferenceException>(() => CorvaEngine.Object.Instantiate(new Counter()), "a script made with new");
            Assert.Equal(before, GameObjectCount(), "no game object was made");
        }

        [CorvaTest]
        public static void ALiveSourceGivesANewObject()
        {
            GameObject source = new GameObject("Source");
            source.AddComponent(typeof(Counter));
            int before = GameObjectCount();
            GameObject copy = (GameObject)CorvaEngine.Object.Instantiate(source);
            GameObject placed = (GameObject)CorvaEngine.Object.Instantiate(source, new Vector3(1, 2, 3), Quaternion.identity);
            Assert.Equal(before + 2, GameObjectCount(), "two clones");
            Assert.True(copy && placed && copy != source && placed != source && copy != placed, "three different live objects");
            Assert.True(copy.GetComponent(typeof(Counter)) != null, "the clone has its own script");
            Vector3 at = placed.transform.position;
            Assert.True(at.x == 1 && at.y == 2 && at.z == 3, "the placed clone is at (1, 2, 3)");
        }

        [CorvaTest]
        public static void FindObjectOfTypeAnswersTheFirstOrNull()
        {
            Assert.True((object)CorvaEngine.Object.FindObjectOfType(typeof(NeverAttached)) == null, "nothing of a type never attached");
            GameObject holder = new GameObject("Finder");
            Counter only = (Counter)holder.AddComponent(typeof(Counter));
            CorvaEngine.Object found = CorvaEngine.Object.FindObjectOfType(typeof(Counter));
            Assert.True(found is Counter, "a counter is found");
            // Other tests leave counters too; whichever comes first is one of the live ones.
            Assert.True(found, "alive");
            CorvaEngine.Object[] all = CorvaEngine.Object.FindObjectsOfType(typeof(Counter));
            Assert.True(found == all[0], "the first of the search");
            Assert.True(Array.IndexOf(all, only) >= 0, "the search includes the new one");
        }

        [CorvaTest]
        public static void ATypeThatIsNoEngineObjectTypeRaises()
        {
            Native.ClearCapturedLog();
            Assert.Throws<NullReferenceException>(() => CorvaEngine.Object.FindObjectOfType(typeof(string)));
            Assert.Throws<NullReferenceException>(() => CorvaEngine.Object.FindObjectOfType(null));
            Assert.Equal(1, Wrappers.LoggedWith("The type has to be derived from CorvaEngine.Object"), "logged for the text type");
        }
    }
}
