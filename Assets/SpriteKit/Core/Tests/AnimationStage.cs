// What the animation tests share: a fresh pump for each test (the old one destroyed with its
// lists), a subject with a child script counting the change messages, and callback counters.
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitTests
{
    // Counts the change messages the transform kinds broadcast to the subject and its children.
    public class ChangeCounter : MonoBehaviour
    {
        public int positions;
        public int rotations;
        public int scales;

        public void OnAnimatedPosition() { ++positions; }
        public void OnAnimatedRotation() { ++rotations; }
        public void OnAnimatedScale() { ++scales; }
    }

    public sealed class Calls
    {
        public readonly List<string> log = new List<string>();
        public int started;
        public int completed;

        public void Started(QuibAnimation a) { ++started; log.Add("started"); }
        public void Completed(QuibAnimation a) { ++completed; log.Add("completed"); }
    }

    public static class AnimationStage
    {
        // Destroys the pump of an earlier test, so this one starts from empty lists.
        public static void FreshPump()
        {
            if (QuibAnimationPump.Exists)
                CorvaEngine.Object.DestroyImmediate(QuibAnimationPump.Instance.gameObject);
            QuibAnimationPump.timeScale = 1f;
            // The loop's first pass runs inside the start: started now, it ticks nothing the test
            // adds after.
            QuibAnimationPump.Instance.StartPump();
        }

        // A subject, with a child that counts the change messages.
        public static GameObject Subject(Stage stage, string name, out ChangeCounter counter)
        {
            GameObject subject = stage.Made(name);
            GameObject child = stage.Made(name + " child");
            child.transform.parent = subject.transform;
            counter = child.AddComponent(typeof(ChangeCounter)) as ChangeCounter;
            Assert.True(counter != null, "the child has its counter");
            return subject;
        }

        public static EasingFunction Linear { get { return QuibAnimation.GetEasingFunction(QuibAnimation.EASING_TYPE.LINEAR); } }
    }
}
