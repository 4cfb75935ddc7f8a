// Tweens on objects with a real rigid body: the step runs in the fixed update and hands the new
// value to the body, which the physics step then moves.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace TweenTests
{
    // Added after the tween, so that its fixed update runs between the tween's and the physics step.
    public class FixedStepWatch : MonoBehaviour
    {
        public Tweener tween;
        public readonly List<string> problems = new List<string>();
        public int steps;
        Vector3 m_Handed;
        bool m_Pending;

        void FixedUpdate()
        {
            ++steps;
            Rigidbody body = GetComponent<Rigidbody>();
            if (m_Pending && (body.position != m_Handed || transform.position != m_Handed))
                problems.Add("step " + steps + ": the body was handed " + TweenSupport.Text(m_Handed) + " but stands at " +
                             TweenSupport.Text(body.position));
            if (tween == null || !tween.inPass)
                return;
            if (transform.position != tween.preStepValue)
                problems.Add("step " + steps + ": the transform shows " + TweenSupport.Text(transform.position) + ", not the pre-step " +
                             TweenSupport.Text(tween.preStepValue));
            m_Handed = tween.postStepValue;
            m_Pending = true;
        }
    }

    public static class PhysicsTests
    {
        [CorvaTest]
        public static IEnumerator ATweenOnABodyAdvancesInTheFixedStepThroughTheBody()
        {
            TweenSupport.Fresh();
            yield return 2;
            GameObject body = TweenSupport.Make("body");
            Rigidbody rigid = body.AddComponent<Rigidbody>();
            rigid.useGravity = false;
            rigid.isKinematic = true;
            Tweener.TravelTo(body, Tweener.BuildArgTable("place", new Vector3(4f, 0f, 0f), "seconds", 0.5f, "curve", "linear"));
            Tweener tween = TweenSupport.Only(body);
            Assert.True(tween.usePhysics, "the body was there when the tween woke");
            FixedStepWatch watch = body.AddComponent<FixedStepWatch>();
            watch.tween = tween;
            int lastSteps = 0;
            float lastX = 0f;
            bool sawStill = false;
            for (int frame = 0; frame < 40 && tween != null && tween.inPass | frame < 3; ++frame)
            {
                yield return null;
                float x = body.transform.position.x;
                int steps = watch.steps;
                if (steps == lastSteps)
                {
                    Assert.Equal(lastX, x, "frame " + frame + " without a fixed step: no move");
                    sawStill = true;
                }
                else if (tween != null && tween.inPass && lastSteps > 1)
                {
                    // Each fixed step of 0.02 s moves 4 x 0.02 / 0.5 along the line.
                    Assert.Near(lastX + (steps - lastSteps) * 4f * Time.fixedDeltaTime / 0.5f, x, 1e-4, "frame " + frame);
                }
                lastSteps = steps;
                lastX = x;
            }
            Assert.True(sawStill, "frames of 1/60 s without a fixed step of 0.02 s happen");
            Assert.True(watch.problems.Count == 0, string.Join("; ", watch.problems.ToArray()));
            yield return 3;
            TweenSupport.Near(new Vector3(4f, 0f, 0f), rigid.position, 1e-5f, "the body at the end");
            TweenSupport.Fresh();
        }
    }
}
