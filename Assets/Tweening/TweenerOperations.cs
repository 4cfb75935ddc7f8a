// The public operations that move, scale, turn, face, shake and kick objects, each in two forms:
// plain arguments that build a table, and a table that may hold any key. The table form
// normalises the table, prepares it from the object's current state and launches the tween.
using System;
using CorvaEngine;

public partial class Tweener
{
    // The table form's common start: a normalised copy, or null (with an error) when there is
    // nothing to work on.
    static TweenArgTable Prepared(GameObject target, TweenArgTable args, string operation)
    {
        if (args == null)
        {
            Debug.LogError("Tweener." + operation + ": no argument table; nothing is launched");
            return null;
        }
        if (target == null)
        {
            Debug.LogError("Tweener." + operation + ": the object to tween does not exist; nothing is launched");
            return null;
        }
        return NormalizeArgs(args);
    }

    // The operations that only launch: the prepared table as the kind and variant given.
    static void LaunchPrepared(GameObject target, TweenArgTable args, string operation, string kind, string variant)
    {
        args = Prepared(target, args, operation);
        if (args != null)
            LaunchAs(target, args, kind, variant);
    }

    static void LaunchAs(GameObject target, TweenArgTable args, string kind, string variant)
    {
        args["kind"] = kind;
        args["variant"] = variant;
        Launch(target, args);
    }

    static bool UsesLocal(TweenArgTable args)
    {
        return args.ContainsKey("localcoords") ? BoolAt(args, "localcoords") : TweenDefaults.useLocal;
    }

    // A value that is an existing Transform, or null when it is another type; a destroyed
    // Transform is an error naming the key.
    static Transform TransformUnder(TweenArgTable args, string key)
    {
        object value = args[key];
        if (value == null || value.GetType() != typeof(Transform))
            return null;
        return ExistingTransform((Transform)value, key);
    }

    // The to-operations take a Transform for its position, angles and scale at once.
    static void CopyTransform(TweenArgTable args, string key)
    {
        Transform source = TransformUnder(args, key);
        if (source == null)
            return;
        args["place"] = source.position;
        args["angles"] = source.eulerAngles;
        args["size"] = source.localScale;
    }

    // The start of a from-operation: the old value, replaced by the whole vector under the key
    // (a Transform gives its property) or, without the key, by each axis key given.
    static Vector3 FromStart(TweenArgTable args, string key, Vector3 old, Func<Transform, Vector3> property)
    {
        Vector3 start = old;
        if (args.ContainsKey(key))
        {
            object value = args[key];
            Transform source = TransformUnder(args, key);
            if (source != null)
                start = property(source);
            else if (value is Vector3)
                start = (Vector3)value;
            return start;
        }
        if (args.ContainsKey("xaxis"))
            start.x = FloatAt(args, "xaxis");
        if (args.ContainsKey("yaxis"))
            start.y = FloatAt(args, "yaxis");
        if (args.ContainsKey("zaxis"))
            start.z = FloatAt(args, "zaxis");
        return start;
    }

    // Runs a table form; a wrong value in the caller's table is reported and nothing launched.
    // The operations that read the object first: the table prepared in place (the work reads it
    // through its closure), then the work guarded.
    static void GuardedPrepared(GameObject target, ref TweenArgTable args, string operation, Action work)
    {
        args = Prepared(target, args, operation);
        if (args != null)
            Guarded(operation, target, work);
    }

    static void Guarded(string operation, GameObject target, Action work)
    {
        try
        {
            work();
        }
        catch (Exception error)
        {
            if (!(error is InvalidCastException) && !(error is NullReferenceException) && !(error is IndexOutOfRangeException))
                throw;
            Debug.LogError("Tweener." + operation + " on \"" + (target != null ? target.name : "(none)") +
                           "\": " + error.Message + "; nothing is launched");
        }
    }

    public static void TravelTo(GameObject target, Vector3 place, float seconds)
    {
        TravelTo(target, BuildArgTable("place", place, "seconds", seconds));
    }

    public static void TravelTo(GameObject target, TweenArgTable args)
    {
        GuardedPrepared(target, ref args, "TravelTo", () => { CopyTransform(args, "place"); LaunchAs(target, args, "travel", "goal"); });
    }

    public static void TravelFrom(GameObject target, Vector3 place, float seconds)
    {
        TravelFrom(target, BuildArgTable("place", place, "seconds", seconds));
    }

    public static void TravelFrom(GameObject target, TweenArgTable args)
    {
        GuardedPrepared(target, ref args, "TravelFrom", () =>
        {
            Transform t = target.transform;
            bool local = UsesLocal(args);
            if (args.ContainsKey("route"))
            {
                ReverseRoute(t, args, local);
            }
            else
            {
                Vector3 old = local ? t.localPosition : t.position;
                Vector3 start = FromStart(args, "place", old, WorldPosition);
                if (local)
                    t.localPosition = start;
                else
                    t.position = start;
                args["place"] = old;
            }
            LaunchAs(target, args, "travel", "goal");
        });
    }

    // A route run backwards to where the object stands: the object jumps to the route's first
    // point, and its position joins the route as the last point unless it is that already.
    static void ReverseRoute(Transform t, TweenArgTable args, bool local)
    {
        object value = args["route"];
        Vector3[] points;
        if (value is Vector3[])
        {
            points = (Vector3[])((Vector3[])value).Clone();
        }
        else if (value is Transform[])
        {
            Transform[] marks = (Transform[])value;
            points = new Vector3[marks.Length];
            for (int i = 0; i < marks.Length; ++i)
                points[i] = ExistingTransform(marks[i], "route").position;
        }
        else
        {
            throw value == null ? Missing("route") : WrongType("route", value, "list of Vector3 or of Transform");
        }
        if (points.Length == 0)
            throw new IndexOutOfRangeException("the route under \"route\" has no points");
        if (points[points.Length - 1] != t.position)
        {
            Vector3[] longer = new Vector3[points.Length + 1];
            Array.Copy(points, longer, points.Length);
            longer[points.Length] = local ? t.localPosition : t.position;
            points = longer;
        }
        if (local)
            t.localPosition = points[0];
        else
            t.position = points[0];
        args["route"] = points;
    }

    public static void TravelPlus(GameObject target, Vector3 extent, float seconds)
    {
        TravelPlus(target, BuildArgTable("extent", extent, "seconds", seconds));
    }

    public static void TravelPlus(GameObject target, TweenArgTable args)
    {
        LaunchPrepared(target, args, "TravelPlus", "travel", "plus");
    }

    public static void TravelTimes(GameObject target, Vector3 extent, float seconds)
    {
        TravelTimes(target, BuildArgTable("extent", extent, "seconds", seconds));
    }

    public static void TravelTimes(GameObject target, TweenArgTable args)
    {
        LaunchPrepared(target, args, "TravelTimes", "travel", "times");
    }

    public static void SizeTo(GameObject target, Vector3 size, float seconds)
    {
        SizeTo(target, BuildArgTable("size", size, "seconds", seconds));
    }

    public static void SizeTo(GameObject target, TweenArgTable args)
    {
        GuardedPrepared(target, ref args, "SizeTo", () => { CopyTransform(args, "size"); LaunchAs(target, args, "size", "goal"); });
    }

    public static void SizeFrom(GameObject target, Vector3 size, float seconds)
    {
        SizeFrom(target, BuildArgTable("size", size, "seconds", seconds));
    }

    public static void SizeFrom(GameObject target, TweenArgTable args)
    {
        GuardedPrepared(target, ref args, "SizeFrom", () =>
        {
            Transform t = target.transform;
            Vector3 old = t.localScale;
            t.localScale = FromStart(args, "size", old, LocalScale);
            args["size"] = old;
            LaunchAs(target, args, "size", "goal");
        });
    }

    public static void SizePlus(GameObject target, Vector3 extent, float seconds)
    {
        SizePlus(target, BuildArgTable("extent", extent, "seconds", seconds));
    }

    public static void SizePlus(GameObject target, TweenArgTable args)
    {
        LaunchPrepared(target, args, "SizePlus", "size", "plus");
    }

    public static void SizeTimes(GameObject target, Vector3 extent, float seconds)
    {
        SizeTimes(target, BuildArgTable("extent", extent, "seconds", seconds));
    }

    public static void SizeTimes(GameObject target, TweenArgTable args)
    {
        LaunchPrepared(target, args, "SizeTimes", "size", "times");
    }

    public static void TurnTo(GameObject target, Vector3 angles, float seconds)
    {
        TurnTo(target, BuildArgTable("angles", angles, "seconds", seconds));
    }

    public static void TurnTo(GameObject target, TweenArgTable args)
    {
        GuardedPrepared(target, ref args, "TurnTo", () => { CopyTransform(args, "angles"); LaunchAs(target, args, "turn", "goal"); });
    }

    public static void TurnFrom(GameObject target, Vector3 angles, float seconds)
    {
        TurnFrom(target, BuildArgTable("angles", angles, "seconds", seconds));
    }

    public static void TurnFrom(GameObject target, TweenArgTable args)
    {
        GuardedPrepared(target, ref args, "TurnFrom", () =>
        {
            Transform t = target.transform;
            bool local = UsesLocal(args);
            Vector3 old = local ? t.localEulerAngles : t.eulerAngles;
            Vector3 start = FromStart(args, "angles", old, WorldAngles);
            if (local)
                t.localEulerAngles = start;
            else
                t.eulerAngles = start;
            args["angles"] = old;
            LaunchAs(target, args, "turn", "goal");
        });
    }

    public static void TurnPlus(GameObject target, Vector3 extent, float seconds)
    {
        TurnPlus(target, BuildArgTable("extent", extent, "seconds", seconds));
    }

    public static void TurnPlus(GameObject target, TweenArgTable args)
    {
        LaunchPrepared(target, args, "TurnPlus", "turn", "plus");
    }

    public static void TurnTimes(GameObject target, Vector3 extent, float seconds)
    {
        TurnTimes(target, BuildArgTable("extent", extent, "seconds", seconds));
    }

    public static void TurnTimes(GameObject target, TweenArgTable args)
    {
        LaunchPrepared(target, args, "TurnTimes", "turn", "times");
    }

    public static void FaceTo(GameObject target, Vector3 facetarget, float seconds)
    {
        FaceTo(target, BuildArgTable("facetarget", facetarget, "seconds", seconds));
    }

    public static void FaceTo(GameObject target, TweenArgTable args)
    {
        GuardedPrepared(target, ref args, "FaceTo", () =>
        {
            Transform source = TransformUnder(args, "facetarget");
            if (source != null)
            {
                args["place"] = source.position;
                args["angles"] = source.eulerAngles;
            }
            LaunchAs(target, args, "face", "goal");
        });
    }

    public static void FaceFrom(GameObject target, Vector3 facetarget, float seconds)
    {
        FaceFrom(target, BuildArgTable("facetarget", facetarget, "seconds", seconds));
    }

    public static void FaceFrom(GameObject target, TweenArgTable args)
    {
        GuardedPrepared(target, ref args, "FaceFrom", () =>
        {
            Transform t = target.transform;
            Vector3 old = t.eulerAngles;
            Vector3 up = args.ContainsKey("upward") ? Vector3At(args, "upward") : TweenDefaults.upward;
            if (args.ContainsKey("facetarget"))
                LookTowards(t, args["facetarget"], up);
            Vector3 turned = t.eulerAngles;
            if (args.ContainsKey("keepaxis"))
                turned = KeepOneAxis(TextAt(args, "keepaxis"), turned, old);
            t.eulerAngles = turned;
            args["angles"] = old;
            LaunchAs(target, args, "turn", "goal");
        });
    }

    public static void JitterPlace(GameObject target, Vector3 extent, float seconds)
    {
        JitterPlace(target, BuildArgTable("extent", extent, "seconds", seconds));
    }

    public static void JitterPlace(GameObject target, TweenArgTable args)
    {
        LaunchPrepared(target, args, "JitterPlace", "jitter", "place");
    }

    public static void JitterSize(GameObject target, Vector3 extent, float seconds)
    {
        JitterSize(target, BuildArgTable("extent", extent, "seconds", seconds));
    }

    public static void JitterSize(GameObject target, TweenArgTable args)
    {
        LaunchPrepared(target, args, "JitterSize", "jitter", "size");
    }

    public static void JitterAngles(GameObject target, Vector3 extent, float seconds)
    {
        JitterAngles(target, BuildArgTable("extent", extent, "seconds", seconds));
    }

    public static void JitterAngles(GameObject target, TweenArgTable args)
    {
        LaunchPrepared(target, args, "JitterAngles", "jitter", "angles");
    }

    static void LaunchKick(GameObject target, TweenArgTable args, string variant)
    {
        // A kick's shape is its own curve: a caller's curve is replaced.
        args["curve"] = CurveKind.Kick;
        LaunchAs(target, args, "kick", variant);
    }

    public static void KickPlace(GameObject target, Vector3 extent, float seconds)
    {
        KickPlace(target, BuildArgTable("extent", extent, "seconds", seconds));
    }

    public static void KickPlace(GameObject target, TweenArgTable args)
    {
        args = Prepared(target, args, "KickPlace");
        if (args != null)
            LaunchKick(target, args, "place");
    }

    public static void KickAngles(GameObject target, Vector3 extent, float seconds)
    {
        KickAngles(target, BuildArgTable("extent", extent, "seconds", seconds));
    }

    public static void KickAngles(GameObject target, TweenArgTable args)
    {
        args = Prepared(target, args, "KickAngles");
        if (args != null)
            LaunchKick(target, args, "angles");
    }

    public static void KickSize(GameObject target, Vector3 extent, float seconds)
    {
        KickSize(target, BuildArgTable("extent", extent, "seconds", seconds));
    }

    public static void KickSize(GameObject target, TweenArgTable args)
    {
        args = Prepared(target, args, "KickSize");
        if (args != null)
            LaunchKick(target, args, "size");
    }

    // Stops a running travel/times tween of the object: the zero-length one launched here
    // replaces it at its first pass and ends at its next frame.
    public static void HaltTravel(GameObject target)
    {
        TravelTimes(target, Vector3.zero, 0f);
    }
}
