// Travel along a route: the set-up that builds the route's control list from the table (with the
// object's own position first when it stands elsewhere), the step that moves the object along the
// curve, facing ahead on it and making the final turn, and the turn towards the route before a pass.
using CorvaEngine;

public partial class Tweener
{
    // Read before the route's points: a list of points, or of Transforms standing for theirs.
    Vector3[] RoutePoints()
    {
        object value = argTable["route"];
        if (value == null)
            throw Missing("route");
        if (value.GetType() == typeof(Vector3[]))
            return (Vector3[])((Vector3[])value).Clone();
        Transform[] marks = value as Transform[];
        if (marks == null)
            throw WrongType("route", value, "list of Vector3 or of Transform");
        Vector3[] points = new Vector3[marks.Length];
        for (int i = 0; i < marks.Length; ++i)
        {
            if (marks[i] == null)
                throw new System.NullReferenceException("entry " + i + " of the route under \"route\" is null or no longer exists");
            points[i] = marks[i].position;
        }
        return points;
    }

    public void SetupTravelRoute()
    {
        Vector3[] points = RoutePoints();
        if (points.Length == 0)
            throw new System.IndexOutOfRangeException("the route under \"route\" has no points");
        if (points.Length == 1)
        {
            Debug.LogError("Tweener: " + Describe() + " has a route of one point under \"route\"; the tween is disposed");
            Dispose();
            vectorSlots = new[] { points[0], points[0], points[0] };
            routeCurve = new RouteCurve(vectorSlots);
            return;
        }
        Vector3 here = transform.position;
        bool fromHere = here != points[0] && (!argTable.ContainsKey("fromcurrent") || GetBool("fromcurrent"));
        Vector3[] route = points;
        if (fromHere)
        {
            route = new Vector3[points.Length + 1];
            route[0] = here;
            points.CopyTo(route, 1);
        }
        Vector3[] c = BuildRouteControls(route);
        vectorSlots = c;
        routeCurve = new RouteCurve(c);
        // The pace is the speed along the curve travelled: its inner points, 20 chords each.
        if (argTable.ContainsKey("pace"))
            ApplyPace(CurveLength(c, kChordsPerPoint * (c.Length - 2)));
    }

    public void ApplyTravelRoute()
    {
        Transform t = m_Transform;
        preStepValue = t.position;
        Vector3 p;
        // The pass ends on the route's end (a backward one on its start), exactly.
        if (progress == 1f)
            p = vectorSlots[vectorSlots.Length - 2];
        else if (progress == 0f && !inPass)
            p = vectorSlots[1];
        else
            p = routeCurve.Evaluate(Mathf.Clamp01(easeFunction(0f, 1f, progress)));
        if (useLocal)
            t.localPosition = p;
        else
            t.position = p;
        if (argTable.ContainsKey("finalfacepoint") && GetFloat("finalfacebegin") < progress && !argTable.ContainsKey("scratchobject"))
            BeginFinalTurn(t);
        if (argTable.ContainsKey("alongroute") && GetBool("alongroute"))
        {
            float ahead = argTable.ContainsKey("aheadfraction") ? GetFloat("aheadfraction") : TweenDefaults.aheadFraction;
            float t2 = easeFunction(0f, 1f, Mathf.Min(1f, progress + ahead));
            argTable["facetarget"] = routeCurve.Evaluate(Mathf.Clamp01(t2));
        }
        HandOffPosition(t);
    }

    // From here on the object turns towards a scratch object that travels in a straight line from
    // the last look-ahead point to the final face point.
    void BeginFinalTurn(Transform t)
    {
        Vector3 finalPoint = GetVector3("finalfacepoint");
        argTable.Remove("alongroute");
        argTable["facelag"] = 0f;
        GameObject scratch = new GameObject();
        argTable["scratchobject"] = scratch;
        object looked = argTable["facetarget"];
        // Without a look-ahead point the scratch object starts just ahead of the object.
        scratch.transform.position = looked is Vector3 ? (Vector3)looked : t.position + t.forward;
        float begin = GetFloat("finalfacebegin"), end = GetFloat("finalfaceend");
        float seconds = duration * end - duration * begin;
        if (end < begin)
        {
            Debug.LogWarning("Tweener: the final turn of " + Describe() + " ends (\"finalfaceend\" " + end +
                             ") before it begins (\"finalfacebegin\" " + begin + "); it turns at once");
            seconds = 0f;
        }
        TravelTo(scratch, BuildArgTable("place", finalPoint, "seconds", seconds, "curve", CurveKind.Linear));
        Debug.Log("Tweener: final turn from " + scratch.transform.position + " towards " + finalPoint + " over " + seconds + " s");
        argTable["facetarget"] = scratch.transform;
        Debug.Log("Tweener: the final turn of " + Describe() + " begins");
    }

    // Before each pass of a route tween: every tween of the object waits while it turns towards
    // the start of the route, and the turn's done message resumes them.
    void PrefaceTurn()
    {
        if (routeCurve == null)
        {
            Debug.LogWarning("Tweener: \"prefaceseconds\" of " + Describe() + " is ignored: only route tweens turn to their route first");
            return;
        }
        float seconds = GetFloat("prefaceseconds");
        Suspend(gameObject);
        FaceTo(gameObject, BuildArgTable("facetarget", routeCurve.Evaluate(0.05f), "seconds", seconds, "ondone", "ResumeOwnObject"));
    }
}
