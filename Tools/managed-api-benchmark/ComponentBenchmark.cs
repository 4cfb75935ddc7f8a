// The component wrappers against what they wrap, in one run: the typed lookup against the untyped
// one, Component.transform against its internal call, GetComponentsInChildren<T>() against one
// GetComponentsInternal call with the same flags, and Behaviour.enabled, which is the internal
// call itself, beside the empty internal call as the floor. Goals: a forwarding wrapper within
// 1.1x its direct call, the typed variant within 1.5x the untyped.
using System;
using CorvaEngine;

namespace CorvaTests.Benchmarks
{
    public class Probe : MonoBehaviour { }

    public static class ComponentBenchmark
    {
        const int kCount = 1000000;
        const int kPluralCount = 100000;
        const double kForwardGoal = 1.1;
        const double kTypedGoal = 1.5;

        static int Typed(GameObject g, int count)
        {
            int found = 0;
            for (int i = 0; i < count; ++i)
                if ((object)g.GetComponent<Probe>() != null)
                    ++found;
            return found;
        }

        static int Untyped(GameObject g, int count)
        {
            int found = 0;
            for (int i = 0; i < count; ++i)
                if ((object)g.GetComponent(typeof(Probe)) != null)
                    ++found;
            return found;
        }

        static int Transform(Component c, int count)
        {
            int found = 0;
            for (int i = 0; i < count; ++i)
                if ((object)c.transform != null)
                    ++found;
            return found;
        }

        static int TransformDirect(Component c, int count)
        {
            int found = 0;
            for (int i = 0; i < count; ++i)
                if ((object)c.InternalGetTransform() != null)
                    ++found;
            return found;
        }

        static int Enabled(Behaviour b, int count)
        {
            int found = 0;
            for (int i = 0; i < count; ++i)
                if (b.enabled)
                    ++found;
            return found;
        }

        static int Plural(GameObject g, int count)
        {
            int found = 0;
            for (int i = 0; i < count; ++i)
                found += g.GetComponentsInChildren<Probe>().Length;
            return found;
        }

        static int PluralDirect(GameObject g, int count)
        {
            int found = 0;
            for (int i = 0; i < count; ++i)
                found += g.GetComponentsInternal(typeof(Probe), true, true, false, false).Length;
            return found;
        }

        static double Best(Func<double> round)
        {
            double best = double.MaxValue;
            for (int r = 0; r < Figures.kRounds; ++r)
                best = Math.Min(best, round());
            return best;
        }

        [CorvaTest]
        public static void WrappersAgainstTheirDirectCalls()
        {
            // A holder with a few components before the probe, and three children with one each.
            GameObject holder = new GameObject("holder", typeof(Probe));
            for (int i = 0; i < 3; ++i)
                new GameObject("child " + i, typeof(Probe)).transform.parent = holder.transform;
            Probe probe = holder.GetComponent<Probe>();
            Transform t = holder.transform;
            Assert.Equal(10, Typed(holder, 10), "the typed lookup finds the probe");
            Assert.Equal(10, Untyped(holder, 10), "and so does the untyped one");
            Assert.Equal(4, holder.GetComponentsInChildren<Probe>().Length, "four probes below and on the holder");

            Typed(holder, 1); Untyped(holder, 1); Transform(probe, 1); TransformDirect(probe, 1);
            Enabled(probe, 1); Figures.EmptyCalls(t, 1); Plural(holder, 1); PluralDirect(holder, 1);

            double typed = 0, untyped = 0, wrapped = 0, direct = 0, enabled = 0, empty = 0, plural = 0, pluralDirect = 0;
            typed = Best(() => Figures.Seconds(() => Typed(holder, kCount)));
            untyped = Best(() => Figures.Seconds(() => Untyped(holder, kCount)));
            wrapped = Best(() => Figures.Seconds(() => Transform(probe, kCount)));
            direct = Best(() => Figures.Seconds(() => TransformDirect(probe, kCount)));
            enabled = Best(() => Figures.Seconds(() => Enabled(probe, kCount)));
            empty = Best(() => Figures.Seconds(() => Figures.EmptyCalls(t, kCount)));
            plural = Best(() => Figures.Seconds(() => Plural(holder, kPluralCount)));
            pluralDirect = Best(() => Figures.Seconds(() => PluralDirect(holder, kPluralCount)));

            double typedNs = Figures.NanosecondsPer(typed, kCount), untypedNs = Figures.NanosecondsPer(untyped, kCount);
            double wrappedNs = Figures.NanosecondsPer(wrapped, kCount), directNs = Figures.NanosecondsPer(direct, kCount);
            double enabledNs = Figures.NanosecondsPer(enabled, kCount), emptyNs = Figures.NanosecondsPer(empty, kCount);
            double pluralNs = Figures.NanosecondsPer(plural, kPluralCount);
            double pluralDirectNs = Figures.NanosecondsPer(pluralDirect, kPluralCount);
            Figures.Report("component wrappers, ns per call, best of " + Figures.kRounds + " rounds:");
            Figures.Report("  GetComponent<T>() " + Figures.Format(typedNs) + ", GetComponent(typeof(T)) " + Figures.Format(untypedNs) +
                           ": " + Figures.Format(typedNs / untypedNs) + "x");
            Figures.Report("  Component.transform " + Figures.Format(wrappedNs) + ", InternalGetTransform " + Figures.Format(directNs) +
                           ": " + Figures.Format(wrappedNs / directNs) + "x");
            Figures.Report("  Behaviour.enabled (the internal call itself) " + Figures.Format(enabledNs) + ", empty internal call " +
                           Figures.Format(emptyNs) + ": " + Figures.Format(enabledNs / emptyNs) + "x");
            Figures.Report("  GetComponentsInChildren<T>() of 4 " + Figures.Format(pluralNs) + ", one GetComponentsInternal " +
                           Figures.Format(pluralDirectNs) + ": " + Figures.Format(pluralNs / pluralDirectNs) + "x");
            Figures.Goal(typedNs <= kTypedGoal * untypedNs, "GetComponent<T>() within " + kTypedGoal + "x GetComponent(typeof(T))");
            Figures.Goal(wrappedNs <= kForwardGoal * directNs, "Component.transform within " + kForwardGoal + "x its internal call");
            Figures.Goal(pluralNs <= kForwardGoal * pluralDirectNs,
                         "GetComponentsInChildren<T>() within " + kForwardGoal + "x one GetComponentsInternal call");
            CorvaEngine.Object.DestroyImmediate(holder);
            Figures.FailOnMissedGoals();
        }
    }
}
