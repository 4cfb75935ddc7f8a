// 2,000 running LocalPositionAnimations per frame through the pump's pass, against a plain loop
// making the same easing calls, position writes and change messages over arrays, in the same run.
// Goals: the pump's frame within 1.5 times the plain loop, and no managed allocation once warm.
using System;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace CorvaTests.Benchmarks
{
    public static class SpriteAnimationBenchmark
    {
        const int kAnimations = 2000;
        const int kFrames = 50;
        const float kStep = 1f / 60f;

        static double Best(Action<int> frame, out long allocated)
        {
            double best = double.MaxValue;
            allocated = 0;
            for (int round = 0; round < Figures.kRounds; ++round)
            {
                long bytes = 0;
                double seconds = Figures.Seconds(() =>
                {
                    long before = GC.GetAllocatedBytesForCurrentThread();
                    for (int f = 0; f < kFrames; ++f)
                        frame(f);
                    bytes = GC.GetAllocatedBytesForCurrentThread() - before;
                });
                best = Math.Min(best, seconds);
                allocated = Math.Max(allocated, bytes);
            }
            return best / kFrames * 1e3;
        }

        [CorvaTest]
        public static void TwoThousandPositionAnimationsAgainstAPlainLoop()
        {
            List<CorvaEngine.Object> made = new List<CorvaEngine.Object>();
            try
            {
                if (QuibAnimationPump.Exists)
                    CorvaEngine.Object.DestroyImmediate(QuibAnimationPump.Instance.gameObject);
                QuibAnimationPump.Instance.StartPump();
                EasingFunction easing = QuibAnimation.GetEasingFunction(QuibAnimation.EASING_TYPE.QUADRATIC_IN_OUT);
                Transform[] plainTransforms = new Transform[kAnimations];
                float[] plainTimes = new float[kAnimations];
                float[] plainDirections = new float[kAnimations];
                Vector3 target = new Vector3(10f, 5f, 0f);
                for (int i = 0; i < kAnimations; ++i)
                {
                    GameObject animated = new GameObject("Animated " + i);
                    made.Add(animated);
                    LocalPositionAnimation.Do(animated, QuibAnimation.ANIM_MODE.TO, target, easing, -(1f + i * 0.001f), 0f, null, null);
                    GameObject plain = new GameObject("Plain " + i);
                    made.Add(plain);
                    plainTransforms[i] = plain.transform;
                    plainDirections[i] = 1f;
                }
                Action<int> pumpFrame = f => QuibAnimationPump.Tick(kStep);
                Action<int> plainFrame = f =>
                {
                    for (int i = 0; i < kAnimations; ++i)
                    {
                        float d = 1f + i * 0.001f;
                        float t = plainTimes[i] + kStep * plainDirections[i];
                        if (t >= d) { plainDirections[i] = -1f; t = d - (t - d); }
                        else if (t < 0f) { plainDirections[i] = 1f; t = -t; }
                        plainTimes[i] = t;
                        Vector3 p;
                        p.x = easing(t, 0f, target.x, d);
                        p.y = easing(t, 0f, target.y, d);
                        p.z = easing(t, 0f, target.z, d);
                        plainTransforms[i].localPosition = p;
                        plainTransforms[i].BroadcastMessage(QuibAnimation.kPositionMessage, SendMessageOptions.DontRequireReceiver);
                    }
                };
                for (int f = 0; f < 20; ++f)
                {
                    pumpFrame(f);
                    plainFrame(f);
                }
                long pumpBytes, plainBytes;
                double plainMs = Best(plainFrame, out plainBytes);
                double pumpMs = Best(pumpFrame, out pumpBytes);
                Figures.Report("SpriteAnimationBenchmark: 2,000 running LocalPositionAnimations per frame " + Figures.Format(pumpMs) +
                               " ms; the plain loop with the same easing calls, writes and messages " + Figures.Format(plainMs) +
                               " ms; managed bytes over " + kFrames + " warm frames: pump " + pumpBytes + ", plain " + plainBytes);
                Figures.Goal(pumpMs <= 1.5 * plainMs, "the pump's frame within 1.5 x the plain loop");
                Figures.Goal(pumpBytes == 0, "no managed allocation per frame once warm");
            }
            finally
            {
                if (QuibAnimationPump.Exists)
                    CorvaEngine.Object.DestroyImmediate(QuibAnimationPump.Instance.gameObject);
                for (int i = made.Count - 1; i >= 0; --i)
                    if (made[i] != null)
                        CorvaEngine.Object.DestroyImmediate(made[i]);
            }
            Figures.FailOnMissedGoals();
        }
    }
}
