// Transitions driven through the pump's Tick with exact deltas: which end reports come when, what
// a restart does to the animations of the run before, the subjects the colour elements run on,
// the node pool, and the copying of transition sets.
using System;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitTests.TransitionTests
{
    sealed class Reports
    {
        public readonly List<string> log = new List<string>();
        public int ended;
        public int started;

        public void Ended(QuibTransition t) { ++ended; log.Add("ended"); }
        public void Started(QuibTransition t) { ++started; log.Add("started"); }

        public void Listen(QuibTransition t)
        {
            t.AddEndDelegate(new TransitionCallback(Ended));
            t.AddStartDelegate(new TransitionCallback(Started));
        }
    }

    public static class TransitionTests
    {
        static AnimationParams Element(QuibTransition t, QuibAnimation.ANIM_TYPE kind, QuibAnimation.ANIM_MODE mode, Vector3 to, float duration)
        {
            AnimationParams p = t.AddElement(kind);
            p.mode = mode;
            p.vector = to;
            p.duration = duration;
            p.easing = QuibAnimation.EASING_TYPE.LINEAR;
            return p;
        }

        static QuibTransition Made(string name, GameObject subject, Reports reports)
        {
            QuibTransition t = new QuibTransition(name);
            t.MainSubject = subject;
            if (reports != null)
                reports.Listen(t);
            return t;
        }

        [CorvaTest]
        public static void AOneShotAndAnEndlessElementReportTheEndWhenTheOneShotFinishes()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                GameObject subject = stage.Made("Button");
                Reports reports = new Reports();
                QuibTransition t = Made("pressed", subject, reports);
                Element(t, QuibAnimation.ANIM_TYPE.LOCAL_POSITION, QuibAnimation.ANIM_MODE.TO, new Vector3(4f, 0f, 0f), 0.5f);
                Element(t, QuibAnimation.ANIM_TYPE.LOCAL_SCALE, QuibAnimation.ANIM_MODE.TO, new Vector3(2f, 2f, 2f), -1f);
                t.Start();
                Assert.Equal(1, reports.started, "started once");
                Assert.Equal(0, reports.ended, "nothing ended at the start");
                Assert.True(t.IsRunning(), "the one-shot runs");
                Assert.Equal(2, QuibAnimationPump.Instance.RunningCount, "both elements run");
                QuibAnimationPump.Tick(0.25f);
                Assert.Equal(0, reports.ended, "half way");
                Assert.Near(2f, subject.transform.localPosition.x, 1e-5f, "half way along");
                QuibAnimationPump.Tick(0.3f);
                Assert.Equal(1, reports.ended, "the one-shot's end reports the transition's");
                Assert.Near(4f, subject.transform.localPosition.x, 1e-5f, "the move's end");
                Assert.False(t.IsRunning(), "only the endless one is left");
                Assert.True(t.IsRunningAny(), "the endless one still runs");
                Assert.Equal(1, QuibAnimationPump.Instance.RunningCount, "the endless one stays in the pump");
                for (int i = 0; i < 10; ++i)
                    QuibAnimationPump.Tick(0.3f);
                Assert.Equal(1, reports.ended, "the endless one is not waited for");
                t.Stop();
                Assert.Equal(2, reports.ended, "Stop reports the end of what still ran");
                Assert.False(t.IsRunningAny(), "nothing left");
                Assert.Equal(0, QuibAnimationPump.Instance.RunningCount, "the pump holds nothing");
            }
            finally { stage.Discard(); AnimationStage.FreshPump(); }
        }

        [CorvaTest]
        public static void AnAllEndlessTransitionReportsOnlyOnStopEndOrARestart()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                GameObject subject = stage.Made("Spinner");
                Reports reports = new Reports();
                QuibTransition t = Made("over", subject, reports);
                Element(t, QuibAnimation.ANIM_TYPE.LOCAL_POSITION, QuibAnimation.ANIM_MODE.TO, new Vector3(1f, 0f, 0f), -0.5f);
                Element(t, QuibAnimation.ANIM_TYPE.LOCAL_SCALE, QuibAnimation.ANIM_MODE.TO, new Vector3(2f, 2f, 2f), -0.3f);
                t.Start();
                for (int i = 0; i < 20; ++i)
                    QuibAnimationPump.Tick(0.2f);
                Assert.Equal(0, reports.ended, "endless elements never end by themselves");
                Assert.False(t.IsRunning(), "endless ones do not count as running");
                Assert.True(t.IsRunningAny(), "but they run");

                t.Start();
                Assert.Equal("started,ended,started", string.Join(",", reports.log.ToArray()), "a restart reports the end before the new start");
                Assert.Equal(2, QuibAnimationPump.Instance.RunningCount, "the new run only");

                t.Stop();
                Assert.Equal(2, reports.ended, "Stop reports");
                t.Start();
                t.End();
                Assert.Equal(3, reports.ended, "End reports");
                Assert.Equal(0, QuibAnimationPump.Instance.RunningCount, "End took them down");
            }
            finally { stage.Discard(); AnimationStage.FreshPump(); }
        }

        [CorvaTest]
        public static void EndWhenIdleAndStopOnAnEmptyListReportNothing()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                GameObject subject = stage.Made("Idle");
                Reports reports = new Reports();
                QuibTransition t = Made("normal", subject, reports);
                Element(t, QuibAnimation.ANIM_TYPE.LOCAL_POSITION, QuibAnimation.ANIM_MODE.TO, Vector3.one, 0.1f);
                t.End();
                t.Stop();
                Assert.Equal(0, reports.ended, "a transition never started reports nothing");
                t.Start();
                QuibAnimationPump.Tick(0.2f);
                Assert.Equal(1, reports.ended, "the run ended");
                Assert.False(t.IsRunningAny(), "its list exists and is empty");
                t.Stop();
                t.End();
                Assert.Equal(1, reports.ended, "Stop and End on the empty list report nothing");
            }
            finally { stage.Discard(); AnimationStage.FreshPump(); }
        }

        [CorvaTest]
        public static void ARestartJumpsOffsetsToTheirEndsAndLeavesTheOthersWhereTheyStand()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                GameObject subject = stage.Made("Pushed");
                subject.transform.localScale = Vector3.one;
                Reports reports = new Reports();
                QuibTransition t = Made("pressed", subject, reports);
                Element(t, QuibAnimation.ANIM_TYPE.LOCAL_POSITION, QuibAnimation.ANIM_MODE.BY, new Vector3(10f, 0f, 0f), 1f);
                Element(t, QuibAnimation.ANIM_TYPE.LOCAL_SCALE, QuibAnimation.ANIM_MODE.TO, new Vector3(3f, 3f, 3f), 1f);
                t.Start();
                QuibAnimationPump.Tick(0.25f);
                Assert.Near(2.5f, subject.transform.localPosition.x, 1e-5f, "the offset a quarter on");
                Assert.Near(1.5f, subject.transform.localScale.x, 1e-5f, "the scale a quarter on");
                t.Start();
                Assert.Equal("started,ended,started", string.Join(",", reports.log.ToArray()), "end reported between the starts");
                Assert.Near(10f, subject.transform.localPosition.x, 1e-5f, "the BY move jumped to its end before the new run read its start");
                Assert.Near(1.5f, subject.transform.localScale.x, 1e-5f, "the TO scale stopped where it stood");
                QuibAnimationPump.Tick(1.5f);
                Assert.Near(20f, subject.transform.localPosition.x, 1e-5f, "the new run adds its offset to the settled one");
                Assert.Near(3f, subject.transform.localScale.x, 1e-5f, "the new scale run reaches its end");
                Assert.Equal(2, reports.ended, "the new run's end");
            }
            finally { stage.Discard(); AnimationStage.FreshPump(); }
        }

        [CorvaTest]
        public static void ColourElementsRunOnTheExtraSubjectsNewestFirstAndOnTheMainOne()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite main = stage.Sprite("Main", Vector3.zero);
                PixelRegionSprite first = stage.Sprite("Label", Vector3.zero);
                PixelRegionSprite second = stage.Sprite("Icon", Vector3.zero);
                QuibTransition t = Made("disabled", main.gameObject, null);
                t.AddSubject(first.gameObject);
                t.AddSubject(second.gameObject);
                AnimationParams fade = t.AddElement(QuibAnimation.ANIM_TYPE.SPRITE_COLOR);
                fade.color = new Color(0.5f, 0.5f, 0.5f, 1f);
                fade.duration = 1f;
                Element(t, QuibAnimation.ANIM_TYPE.LOCAL_POSITION, QuibAnimation.ANIM_MODE.TO, Vector3.one, 1f);
                t.Start();
                // The pump's running list is newest first: the position on the main subject, then
                // the colours in the order they started.
                List<object> order = new List<object>();
                for (QuibAnimation a = QuibAnimationPump.FirstRunning; a != null; a = a.Next)
                    order.Add(a.GetSubject());
                Assert.Equal(4, order.Count, "three colours and one move");
                Assert.True((order[0] as GameObject) == main.gameObject, "the move on the main subject only, started last");
                Assert.True(ReferenceEquals(order[1], main), "the main subject's colour after the extra ones");
                Assert.True(ReferenceEquals(order[2], first), "the older extra subject second");
                Assert.True(ReferenceEquals(order[3], second), "the newest extra subject first");
                QuibAnimationPump.Tick(0.5f);
                Assert.Near(0.75f, first.color.r, 1e-5f, "the extra subject's colour half way");
                Assert.Near(0.75f, main.color.r, 1e-5f, "the main subject's colour half way");

                t.Stop();
                t.RemoveSubject(second.gameObject);
                t.Start();
                int colours = 0;
                for (QuibAnimation a = QuibAnimationPump.FirstRunning; a != null; a = a.Next)
                    if (a.type == QuibAnimation.ANIM_TYPE.SPRITE_COLOR)
                    {
                        ++colours;
                        Assert.False(ReferenceEquals(a.GetSubject(), second), "a removed subject is not animated");
                    }
                Assert.Equal(2, colours, "the remaining extra subject and the main one");
            }
            finally { stage.Discard(); AnimationStage.FreshPump(); }
        }

        // The pools hand a stopped transition's animations to the next start (newest first), and
        // an animation keeps what it found on the object it served: a start on another object, or
        // on the same object after its sprite was replaced, must animate what is there now.
        [CorvaTest]
        public static void PooledAnimationsAnimateTheObjectTheyServeNow()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                PixelRegionSprite a = stage.Sprite("A", Vector3.zero);
                PixelRegionSprite b = stage.Sprite("B", Vector3.zero);
                QuibTransition onA = Made("pressed A", a.gameObject, null);
                QuibTransition onB = Made("pressed B", b.gameObject, null);
                foreach (QuibTransition t in new[] { onA, onB })
                {
                    Element(t, QuibAnimation.ANIM_TYPE.LOCAL_POSITION, QuibAnimation.ANIM_MODE.TO, new Vector3(4f, 0f, 0f), 1f);
                    AnimationParams tint = t.AddElement(QuibAnimation.ANIM_TYPE.SPRITE_COLOR);
                    tint.mode = QuibAnimation.ANIM_MODE.TO;
                    tint.color = new Color(0f, 0f, 0f, 1f);
                    tint.duration = 1f;
                    tint.easing = QuibAnimation.EASING_TYPE.LINEAR;
                }
                onA.Start();
                QuibAnimationPump.Tick(0.25f);
                onA.Stop();
                Assert.Near(1f, a.transform.localPosition.x, 1e-5f, "A moved a quarter of the way");
                Assert.Near(0.75f, a.color.r, 1e-5f, "A's colour a quarter of the way");

                // The same animation objects, now on B: A stays where it stopped.
                onB.Start();
                QuibAnimationPump.Tick(0.5f);
                Assert.Near(2f, b.transform.localPosition.x, 1e-5f, "B moves half way");
                Assert.Near(0.5f, b.color.r, 1e-5f, "B's colour half way");
                Assert.Near(1f, a.transform.localPosition.x, 1e-5f, "A is left alone");
                Assert.Near(0.75f, a.color.r, 1e-5f, "A's colour is left alone");
                onB.Stop();

                // Back on B after its sprite gave way to a new one on the same object: the new
                // one is faded, and the object moves on from where it stopped.
                GameObject objectB = b.gameObject;
                CorvaEngine.Object.DestroyImmediate(b);
                PixelRegionSprite replacement = objectB.AddComponent(typeof(PixelRegionSprite)) as PixelRegionSprite;
                Assert.True(replacement != null, "a new sprite on B");
                onB.Start();
                QuibAnimationPump.Tick(0.5f);
                Assert.Near(0.5f, replacement.color.r, 1e-5f, "the sprite now on B is faded half way");
                Assert.Near(3f, objectB.transform.localPosition.x, 1e-5f, "B moves half way on from 2");
                onB.Stop();
            }
            finally { stage.Discard(); AnimationStage.FreshPump(); }
        }

        [CorvaTest]
        public static void KindsThatGiveNoAnimationAreSkippedAndDoNotCount()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                GameObject subject = stage.Made("Plain");
                Reports reports = new Reports();
                QuibTransition t = Made("odd", subject, reports);
                t.AddElement((QuibAnimation.ANIM_TYPE)25);
                // Colour kinds on an object without a sprite or a text cannot start: recycled at once.
                t.AddElement(QuibAnimation.ANIM_TYPE.TEXT_COLOR);
                t.AddElement(QuibAnimation.ANIM_TYPE.SPRITE_COLOR).duration = 1f;
                t.Start();
                Assert.Equal(1, reports.ended, "nothing started, so the end is reported at once");
                Assert.False(t.IsRunningAny(), "no node");
                Assert.Equal(0, QuibAnimationPump.Instance.RunningCount, "nothing in the pump");

                QuibTransition none = Made("nobody", null, reports);
                none.AddElement();
                none.Start();
                Assert.Equal(1, reports.started, "a start without any subject does nothing");
                Assert.Equal(1, reports.ended, "and reports nothing");
            }
            finally { stage.Discard(); AnimationStage.FreshPump(); }
        }

        [CorvaTest]
        public static void PauseAndResumeHoldTheRunningElements()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                GameObject subject = stage.Made("Held");
                QuibTransition t = Made("pressed", subject, null);
                t.Pause();
                Element(t, QuibAnimation.ANIM_TYPE.LOCAL_POSITION, QuibAnimation.ANIM_MODE.TO, new Vector3(8f, 0f, 0f), 1f);
                t.Start();
                QuibAnimationPump.Tick(0.25f);
                t.Pause();
                QuibAnimationPump.Tick(0.5f);
                Assert.Near(2f, subject.transform.localPosition.x, 1e-5f, "paused");
                t.Resume();
                QuibAnimationPump.Tick(0.25f);
                Assert.Near(4f, subject.transform.localPosition.x, 1e-5f, "resumed");
            }
            finally { stage.Discard(); AnimationStage.FreshPump(); }
        }

        [CorvaTest]
        public static void AnAnimationAbandonedByALevelLoadIsNoLongerTheTransitions()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                GameObject subject = stage.Made("Loaded away");
                GameObject other = stage.Made("Other");
                QuibTransition t = Made("normal", subject, null);
                Element(t, QuibAnimation.ANIM_TYPE.LOCAL_POSITION, QuibAnimation.ANIM_MODE.TO, Vector3.one, 1f);
                t.Start();
                QuibAnimationPump.Instance.OnLevelWasLoaded(1);
                Assert.False(t.IsRunning(), "its animation went back to the pool");
                // The pool hands the same animation to someone else; the transition leaves it be.
                LocalPositionAnimation reused = LocalPositionAnimation.Do(other, QuibAnimation.ANIM_MODE.TO, new Vector3(4f, 0f, 0f), AnimationStage.Linear, 1f, 0f, null, null);
                t.Stop();
                Assert.True(reused.running, "the reused animation still runs");
                QuibAnimationPump.Tick(0.5f);
                Assert.Near(2f, other.transform.localPosition.x, 1e-5f, "and moves");
            }
            finally { stage.Discard(); AnimationStage.FreshPump(); }
        }

        [CorvaTest]
        public static void FiftyTransitionsRestartedOverAThousandWarmFramesAllocateNothing()
        {
            AnimationStage.FreshPump();
            Stage stage = new Stage();
            try
            {
                // Restarting reports the end of the endless element first; that report is not
                // followed by another restart.
                bool restarting = false;
                TransitionCallback again = delegate(QuibTransition t)
                {
                    if (restarting)
                        return;
                    restarting = true;
                    t.Start();
                    restarting = false;
                };
                QuibTransition[] all = new QuibTransition[50];
                for (int i = 0; i < all.Length; ++i)
                {
                    all[i] = Made("t" + i, stage.Made("Subject " + i), null);
                    Element(all[i], QuibAnimation.ANIM_TYPE.LOCAL_POSITION, QuibAnimation.ANIM_MODE.BY, Vector3.one, 0.05f + i * 0.001f);
                    Element(all[i], QuibAnimation.ANIM_TYPE.LOCAL_SCALE, QuibAnimation.ANIM_MODE.TO, new Vector3(2f, 2f, 2f), -0.2f);
                    all[i].AddEndDelegate(again);
                    all[i].Start();
                }
                for (int i = 0; i < 100; ++i)
                    QuibAnimationPump.Tick(1f / 60f);
                long before = GC.GetTotalMemory(false);
                for (int i = 0; i < 1000; ++i)
                    QuibAnimationPump.Tick(1f / 60f);
                long after = GC.GetTotalMemory(false);
                Assert.Equal(100, QuibAnimationPump.Instance.RunningCount, "every transition runs both elements");
                Assert.Equal(0L, after - before, "bytes allocated over 1,000 warm frames");
            }
            finally { stage.Discard(); AnimationStage.FreshPump(); }
        }

        [CorvaTest]
        public static void ElementEditingAndLabels()
        {
            QuibTransition t = new QuibTransition("normal");
            Assert.Equal(0, t.AddElement(), "the first element's index");
            Assert.Equal(QuibAnimation.ANIM_TYPE.LOCAL_POSITION, t.kinds[0], "a new element moves");
            Assert.True(t.animParams[0].owner == t, "owned by the transition");
            Assert.True(t.modified, "adding marks the transition");
            t.modified = false;
            t.SetElementKind(0, QuibAnimation.ANIM_TYPE.LOCAL_POSITION);
            Assert.False(t.modified, "the same kind marks nothing");
            t.SetElementKind(1, QuibAnimation.ANIM_TYPE.SPRITE_ALPHA);
            t.SetElementKind(-1, QuibAnimation.ANIM_TYPE.SPRITE_ALPHA);
            Assert.False(t.modified, "an index outside does nothing");
            Assert.Equal(1, t.kinds.Length, "still one element");
            t.SetElementKind(0, QuibAnimation.ANIM_TYPE.SPRITE_ALPHA);
            Assert.True(t.modified, "another kind marks it");
            AnimationParams shake = t.AddElement(QuibAnimation.ANIM_TYPE.POSITION_JITTER);
            Assert.True(shake == t.animParams[1], "the second record returned");
            shake.owner = null;
            t.animParams[0].owner = new QuibTransition("elsewhere");
            string[] labels = t.GetElementLabels();
            Assert.Equal("0" + QuibTransition.kLabelSeparator + "SPRITE_ALPHA", labels[0], "first label");
            Assert.Equal("1" + QuibTransition.kLabelSeparator + "POSITION_JITTER", labels[1], "second label");
            Assert.True(t.animParams[0].owner == t && t.animParams[1].owner == t, "the labels make every owner the transition again");
            t.modified = false;
            t.RemoveElementAt(0);
            Assert.True(t.modified, "removing marks it");
            Assert.Equal(1, t.kinds.Length, "one left");
            Assert.Equal(QuibAnimation.ANIM_TYPE.POSITION_JITTER, t.kinds[0], "the second moved down");
            Assert.True(shake == t.animParams[0], "with its record");
            t.RemoveElementAt(5);
            Assert.Equal(1, t.kinds.Length, "an index outside removes nothing");
        }

        static QuibTransition WithMove(string name, float x)
        {
            QuibTransition t = new QuibTransition(name);
            int index = t.AddElement();
            t.animParams[index].vector = new Vector3(x, 0f, 0f);
            t.modified = false;
            return t;
        }

        [CorvaTest]
        public static void CopyFromMakesOwnedRecordsAndClearsTheFlag()
        {
            QuibTransition source = WithMove("pressed", 3f);
            source.animParams[0].vector3 = new Vector3(1f, 2f, 3f);
            QuibTransition target = new QuibTransition("normal");
            target.modified = true;
            target.CopyFrom(source);
            Assert.False(target.modified, "a copy is not a hand edit");
            Assert.Equal("normal", target.name, "the name stays");
            Assert.Equal(1, target.kinds.Length, "one element");
            Assert.False(ReferenceEquals(target.kinds, source.kinds), "its own kinds");
            Assert.False(ReferenceEquals(target.animParams[0], source.animParams[0]), "its own record");
            Assert.True(target.animParams[0].owner == target, "owned by the target");
            Assert.Equal(3f, target.animParams[0].vector.x, "the value copied");
            Assert.Equal(2f, target.animParams[0].vector3.y, "vector3 copied");
            QuibTransition empty = new QuibTransition("x");
            empty.kinds = null;
            target.modified = true;
            target.CopyFrom(empty);
            Assert.False(target.modified, "cleared even so");
            Assert.Equal(1, target.kinds.Length, "a source without kinds copies nothing");
        }

        [CorvaTest]
        public static void TransitionSetsCopyWithAndWithoutForce()
        {
            StateTransitionSet set = new StateTransitionSet(new QuibTransition[] {
                WithMove("normal", 1f), WithMove("over", 2f), WithMove("pressed", 3f), new QuibTransition("disabled") });
            Assert.Equal("normal,over,pressed,disabled", string.Join(",", set.GetNames()), "names in order");
            set.transitions[1].modified = true;
            set.CopyToOthers(0);
            Assert.Equal(2f, set.transitions[1].animParams[0].vector.x, "a hand-edited one is skipped");
            Assert.Equal(1f, set.transitions[2].animParams[0].vector.x, "an unedited one is copied");
            Assert.Equal(1, set.transitions[3].kinds.Length, "the empty one too");
            set.CopyToOthers(3 + 1);
            set.transitions[3] = new QuibTransition("disabled");
            set.CopyToOthers(3);
            Assert.Equal(1, set.transitions[0].kinds.Length, "a source without elements copies nothing without force");
            set.transitions[1].modified = true;
            set.CopyToOthersForced(3);
            Assert.Equal(0, set.transitions[1].kinds.Length, "force copies even the empty source onto edited ones");
            Assert.False(set.transitions[1].modified, "and clears their flags");

            set.transitions[0] = WithMove("normal", 7f);
            set.MarkAllModified();
            for (int i = 0; i < 4; ++i)
                Assert.True(set.transitions[i].modified, "marked " + i);
            set.transitions[2].modified = false;

            StateTransitionSet other = new StateTransitionSet(new QuibTransition[] { new QuibTransition("a"), null, new QuibTransition("c") });
            set.CopyTo(other);
            Assert.Equal(7f, other.transitions[0].animParams[0].vector.x, "copied at 0");
            Assert.True(other.transitions[1] == null, "a missing one stays missing");
            Assert.False(other.transitions[0].modified, "without the flag nothing is marked");
            set.CopyTo(other, true);
            Assert.True(other.transitions[0].modified, "the flag copied");
            Assert.False(other.transitions[2].modified, "an unmarked one copies as unmarked");

            StateTransitionSet clone = new StateTransitionSet();
            set.CloneInto(clone, true);
            Assert.Equal("normal,over,pressed,disabled", string.Join(",", clone.GetNames()), "cloned names");
            Assert.Equal(7f, clone.transitions[0].animParams[0].vector.x, "cloned elements");
            Assert.True(clone.transitions[0].modified && !clone.transitions[2].modified, "cloned flags");
            StateTransitionSet noArray = new StateTransitionSet(null);
            Assert.True(noArray.GetNames() == null, "no array, no names");
            set.CloneInto(noArray);
            Assert.True(noArray.transitions == null, "a set without an array is left alone");
        }
    }
}
