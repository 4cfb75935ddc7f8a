// LoadLevel's overloads over two scenes of one object each, written as level files and listed in
// the build settings: a plain load replaces the scene after the next frame, an additive one keeps
// it; the asynchronous forms hand back an operation that completes.
using System.Collections;
using CorvaEngine;

namespace CorvaTests.ApplicationTests
{
    public static class LevelLoadingTests
    {
        const string kFirst = "FirstLevelObject", kSecond = "SecondLevelObject";
        static int s_First = -1, s_Second = -1;

        static void EnsureLevels()
        {
            if (s_First >= 0)
                return;
            s_First = Native.WriteTestLevel(kFirst);
            s_Second = Native.WriteTestLevel(kSecond);
            Assert.True(s_First > 0 && s_Second == s_First + 1, "levels written at " + s_First + " and " + s_Second);
        }

        static string Alive()
        {
            return (GameObject.Find(kFirst) != null ? "first" : "-") + "," + (GameObject.Find(kSecond) != null ? "second" : "-");
        }

        [CorvaTest]
        public static IEnumerator PlainLoadsReplaceAdditiveLoadsKeep()
        {
            EnsureLevels();
            Application.LoadLevel(s_First);
            yield return null;
            Assert.Equal("first,-", Alive(), "after LoadLevel(index)");
            Assert.Equal(s_First, Application.loadedLevel, "loadedLevel");

            Application.LoadLevelAdditive(kSecond);
            Assert.Equal("first,-", Alive(), "an additive load waits for the next frame");
            yield return null;
            Assert.Equal("first,second", Alive(), "after LoadLevelAdditive(name)");

            Application.LoadLevel(kFirst);
            Assert.Equal("first,second", Alive(), "a plain load waits for the next frame");
            yield return null;
            Assert.Equal("first,-", Alive(), "after LoadLevel(name): the second scene's object is gone");

            Application.LoadLevelAdditive(s_Second);
            yield return null;
            Assert.Equal("first,second", Alive(), "after LoadLevelAdditive(index)");
            Application.LoadLevel(kSecond);
            yield return null;
            Assert.Equal("-,second", Alive(), "after LoadLevel(name) of the second");
        }

        static IEnumerator Completes(AsyncOperation operation, string what)
        {
            Assert.True(operation != null, what + " returned no operation");
            for (int frame = 0; frame < 300 && !Native.AsyncOperationIsDone(operation); ++frame)
                yield return null;
            Assert.True(Native.AsyncOperationIsDone(operation), what + " did not complete");
            yield return null;
        }

        [CorvaTest]
        public static IEnumerator AsynchronousFormsReturnAnOperationThatCompletes()
        {
            EnsureLevels();
            IEnumerator wait = Completes(Application.LoadLevelAsync(s_Second), "LoadLevelAsync(index)");
            while (wait.MoveNext()) yield return null;
            Assert.Equal("-,second", Alive(), "after LoadLevelAsync(index)");

            wait = Completes(Application.LoadLevelAdditiveAsync(kFirst), "LoadLevelAdditiveAsync(name)");
            while (wait.MoveNext()) yield return null;
            Assert.Equal("first,second", Alive(), "after LoadLevelAdditiveAsync(name)");

            wait = Completes(Application.LoadLevelAsync(kFirst), "LoadLevelAsync(name)");
            while (wait.MoveNext()) yield return null;
            Assert.Equal("first,-", Alive(), "after LoadLevelAsync(name)");

            wait = Completes(Application.LoadLevelAdditiveAsync(s_Second), "LoadLevelAdditiveAsync(index)");
            while (wait.MoveNext()) yield return null;
            Assert.Equal("first,second", Alive(), "after LoadLevelAdditiveAsync(index)");
        }
    }
}
