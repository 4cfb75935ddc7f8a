// Acting on launched tweens: suspend, resume, cancel and count them, on one object (optionally
// with everything below it), by kind, or across the registry.
using System;
using System.Collections.Generic;
using CorvaEngine;

public partial class Tweener
{
    // Whether the tween's kind followed by its variant starts with the query, in any case.
    static bool KindMatches(string kind, string variant, string query)
    {
        string word = (kind ?? "") + (variant ?? "");
        if (query.Length > word.Length)
            return false;
        return string.Equals(word.Substring(0, query.Length).ToLowerInvariant(), query.ToLowerInvariant(), StringComparison.Ordinal);
    }

    static Tweener[] TweensOf(GameObject target)
    {
        Component[] found = target.GetComponents(typeof(Tweener));
        Tweener[] tweens = new Tweener[found.Length];
        for (int i = 0; i < found.Length; ++i)
            tweens[i] = (Tweener)found[i];
        return tweens;
    }

    // Each tween of the object (matching the query when there is one), then, with children, the
    // same on each direct child with its children, depth first.
    static void ForEachTween(GameObject target, string query, bool withChildren, Action<Tweener> action)
    {
        foreach (Tweener tween in TweensOf(target))
        {
            if (query == null || KindMatches(tween.kindWord, tween.variantWord, query))
                action(tween);
        }
        if (!withChildren)
            return;
        foreach (Transform child in target.transform)
            ForEachTween(child.gameObject, query, true, action);
    }

    // The subjects of the registry's tables in registry order; tables whose object no longer
    // exists leave the registry on the way, so that nothing fails on them or counts them.
    static List<GameObject> LiveSubjects()
    {
        List<GameObject> subjects = new List<GameObject>(tweenTables.Count);
        for (int i = 0; i < tweenTables.Count; ++i)
        {
            GameObject subject = tweenTables[i]["subject"] as GameObject;
            if (subject == null)
            {
                tweenTables.RemoveAt(i--);
                continue;
            }
            subjects.Add(subject);
        }
        return subjects;
    }

    void SuspendOne()
    {
        if (suspended)
            return;
        // Only a delay under way is shortened: the configured delay stays for every later pass.
        if (delayRunning)
        {
            delayLeft -= Time.time - waitStartedAt;
            delayRunning = false;
            StopCoroutine("DelayWait");
        }
        suspended = true;
        enabled = false;
    }

    static void SuspendTween(Tweener tween) { tween.SuspendOne(); }
    static void UnsuspendTween(Tweener tween) { tween.enabled = true; }
    static void CancelTween(Tweener tween) { tween.Dispose(); }

    public static void Suspend(GameObject target) { ForEachTween(target, null, false, SuspendTween); }
    public static void Suspend(GameObject target, bool withChildren) { ForEachTween(target, null, withChildren, SuspendTween); }
    public static void SuspendKind(GameObject target, string query) { ForEachTween(target, NotNull(query), false, SuspendTween); }
    public static void SuspendKind(GameObject target, string query, bool withChildren) { ForEachTween(target, NotNull(query), withChildren, SuspendTween); }

    public static void SuspendAll()
    {
        foreach (GameObject subject in LiveSubjects())
            Suspend(subject);
    }

    public static void SuspendAllOfKind(string query)
    {
        foreach (GameObject subject in LiveSubjects())
            SuspendKind(subject, query);
    }

    // Every tween component of the object enabled again; the enable handler resumes each.
    public static void Unsuspend(GameObject target) { ForEachTween(target, null, false, UnsuspendTween); }
    public static void Unsuspend(GameObject target, bool withChildren) { ForEachTween(target, null, withChildren, UnsuspendTween); }
    public static void UnsuspendKind(GameObject target, string query) { ForEachTween(target, NotNull(query), false, UnsuspendTween); }
    public static void UnsuspendKind(GameObject target, string query, bool withChildren) { ForEachTween(target, NotNull(query), withChildren, UnsuspendTween); }

    public static void UnsuspendAll()
    {
        foreach (GameObject subject in LiveSubjects())
            Unsuspend(subject);
    }

    public static void UnsuspendAllOfKind(string query)
    {
        foreach (GameObject subject in LiveSubjects())
            UnsuspendKind(subject, query);
    }

    public static void Cancel(GameObject target) { ForEachTween(target, null, false, CancelTween); }
    public static void Cancel(GameObject target, bool withChildren) { ForEachTween(target, null, withChildren, CancelTween); }
    public static void CancelKind(GameObject target, string query) { ForEachTween(target, NotNull(query), false, CancelTween); }
    public static void CancelKind(GameObject target, string query, bool withChildren) { ForEachTween(target, NotNull(query), withChildren, CancelTween); }

    public static void CancelAll()
    {
        foreach (GameObject subject in LiveSubjects())
            Cancel(subject);
        tweenTables.Clear();
    }

    public static void CancelAllOfKind(string query)
    {
        foreach (GameObject subject in LiveSubjects())
            CancelKind(subject, query);
    }

    public static int Count(GameObject target)
    {
        return target.GetComponents(typeof(Tweener)).Length;
    }

    public static int CountKind(GameObject target, string query)
    {
        int count = 0;
        ForEachTween(target, NotNull(query), false, tween => ++count);
        return count;
    }

    public static int CountAll()
    {
        LiveSubjects();
        return tweenTables.Count;
    }

    public static int CountAllOfKind(string query)
    {
        NotNull(query);
        LiveSubjects();
        int count = 0;
        foreach (TweenArgTable table in tweenTables)
        {
            if (KindMatches(table["kind"] as string, table["variant"] as string, query))
                ++count;
        }
        return count;
    }

    static string NotNull(string query)
    {
        if (query == null)
            throw new ArgumentNullException("query", "a kind query is text; null matches nothing");
        return query;
    }
}
