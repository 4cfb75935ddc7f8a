// Routes: control lists from route points, points of the curve, its length, placing an object on
// it, and tracing routes and polylines with the engine's debug lines.
using CorvaEngine;

public partial class Tweener
{
    // Routes are measured and traced with 20 chords per route point.
    const int kChordsPerPoint = 20;

    public static Vector3[] BuildRouteControls(Vector3[] points)
    {
        int n = points.Length;
        Vector3[] c = new Vector3[n + 2];
        for (int i = 0; i < n; ++i)
            c[i + 1] = points[i];
        int last = c.Length - 1;
        c[0] = c[1] + (c[1] - c[2]);
        c[last] = c[last - 1] + (c[last - 1] - c[last - 2]);
        // A closed route runs through its joint with one tangent.
        if (c[1] == c[last - 1])
        {
            Vector3 start = c[last - 2], end = c[2];
            c[0] = start;
            c[last] = end;
        }
        return c;
    }

    public static Vector3 EvaluateRoute(Vector3[] controls, float t)
    {
        return RouteCurve.Evaluate(controls, t);
    }

    static Vector3[] PositionsOf(Transform[] marks)
    {
        Vector3[] points = new Vector3[marks.Length];
        for (int i = 0; i < marks.Length; ++i)
            points[i] = marks[i].position;
        return points;
    }

    // The length of a curve summed over `chords` equal steps of its parameter.
    static float CurveLength(Vector3[] controls, int chords)
    {
        Vector3 previous = RouteCurve.Evaluate(controls, 0f);
        float length = 0f;
        for (int k = 1; k <= chords; ++k)
        {
            Vector3 current = RouteCurve.Evaluate(controls, (float)k / chords);
            length += Vector3.Distance(previous, current);
            previous = current;
        }
        return length;
    }

    public static float RouteLength(Vector3[] points)
    {
        return CurveLength(BuildRouteControls(points), kChordsPerPoint * points.Length);
    }

    public static float RouteLength(Transform[] marks) { return RouteLength(PositionsOf(marks)); }

    public static Vector3 RoutePointAt(Vector3[] points, float fraction)
    {
        return RouteCurve.Evaluate(BuildRouteControls(points), fraction);
    }

    public static Vector3 RoutePointAt(Transform[] marks, float fraction) { return RoutePointAt(PositionsOf(marks), fraction); }

    public static void PlaceOnRoute(GameObject target, Vector3[] points, float fraction) { target.transform.position = RoutePointAt(points, fraction); }
    public static void PlaceOnRoute(GameObject target, Transform[] marks, float fraction) { target.transform.position = RoutePointAt(marks, fraction); }
    public static void PlaceOnRoute(Transform target, Vector3[] points, float fraction) { target.position = RoutePointAt(points, fraction); }
    public static void PlaceOnRoute(Transform target, Transform[] marks, float fraction) { target.position = RoutePointAt(marks, fraction); }

    public static void TracePolylineWith(Vector3[] points, Color colour, TraceMethod method)
    {
        Gizmos.color = colour;
        for (int i = 0; i < points.Length - 1; ++i)
        {
            if (method == TraceMethod.Gizmo)
                Gizmos.DrawLine(points[i], points[i + 1]);
            else
                Debug.LogError("Tweener: polylines cannot be traced with this method; segment " + i + " is not drawn");
        }
    }

    public static void TraceRouteWith(Vector3[] points, Color colour, TraceMethod method)
    {
        Vector3[] controls = BuildRouteControls(points);
        Vector3 previous = RouteCurve.Evaluate(controls, 0f);
        Gizmos.color = colour;
        int chords = kChordsPerPoint * points.Length;
        for (int k = 1; k <= chords; ++k)
        {
            Vector3 current = RouteCurve.Evaluate(controls, (float)k / chords);
            if (method == TraceMethod.Gizmo)
                Gizmos.DrawLine(current, previous);
            else
                Debug.LogError("Tweener: routes cannot be traced with this method; chord " + k + " is not drawn");
            previous = current;
        }
    }

    static void Polyline(Vector3[] points, Color colour, TraceMethod method)
    {
        if (points.Length > 0)
            TracePolylineWith(points, colour, method);
    }

    static void Route(Vector3[] points, Color colour, TraceMethod method)
    {
        if (points.Length > 0)
            TraceRouteWith(points, colour, method);
    }

    public static void TracePolyline(Vector3[] points) { Polyline(points, TweenDefaults.traceColour, TraceMethod.Gizmo); }
    public static void TracePolyline(Vector3[] points, Color colour) { Polyline(points, colour, TraceMethod.Gizmo); }
    public static void TracePolyline(Transform[] marks) { Polyline(PositionsOf(marks), TweenDefaults.traceColour, TraceMethod.Gizmo); }
    public static void TracePolyline(Transform[] marks, Color colour) { Polyline(PositionsOf(marks), colour, TraceMethod.Gizmo); }
    public static void TracePolylineGizmo(Vector3[] points) { Polyline(points, TweenDefaults.traceColour, TraceMethod.Gizmo); }
    public static void TracePolylineGizmo(Vector3[] points, Color colour) { Polyline(points, colour, TraceMethod.Gizmo); }
    public static void TracePolylineGizmo(Transform[] marks) { Polyline(PositionsOf(marks), TweenDefaults.traceColour, TraceMethod.Gizmo); }
    public static void TracePolylineGizmo(Transform[] marks, Color colour) { Polyline(PositionsOf(marks), colour, TraceMethod.Gizmo); }
    public static void TracePolylineUnsupported(Vector3[] points) { Polyline(points, TweenDefaults.traceColour, TraceMethod.Unsupported); }
    public static void TracePolylineUnsupported(Vector3[] points, Color colour) { Polyline(points, colour, TraceMethod.Unsupported); }
    public static void TracePolylineUnsupported(Transform[] marks) { Polyline(PositionsOf(marks), TweenDefaults.traceColour, TraceMethod.Unsupported); }
    public static void TracePolylineUnsupported(Transform[] marks, Color colour) { Polyline(PositionsOf(marks), colour, TraceMethod.Unsupported); }
    public static void TraceRoute(Vector3[] points) { Route(points, TweenDefaults.traceColour, TraceMethod.Gizmo); }
    public static void TraceRoute(Vector3[] points, Color colour) { Route(points, colour, TraceMethod.Gizmo); }
    public static void TraceRoute(Transform[] marks) { Route(PositionsOf(marks), TweenDefaults.traceColour, TraceMethod.Gizmo); }
    public static void TraceRoute(Transform[] marks, Color colour) { Route(PositionsOf(marks), colour, TraceMethod.Gizmo); }
    public static void TraceRouteGizmo(Vector3[] points) { Route(points, TweenDefaults.traceColour, TraceMethod.Gizmo); }
    public static void TraceRouteGizmo(Vector3[] points, Color colour) { Route(points, colour, TraceMethod.Gizmo); }
    public static void TraceRouteGizmo(Transform[] marks) { Route(PositionsOf(marks), TweenDefaults.traceColour, TraceMethod.Gizmo); }
    public static void TraceRouteGizmo(Transform[] marks, Color colour) { Route(PositionsOf(marks), colour, TraceMethod.Gizmo); }
    public static void TraceRouteUnsupported(Vector3[] points) { Route(points, TweenDefaults.traceColour, TraceMethod.Unsupported); }
    public static void TraceRouteUnsupported(Vector3[] points, Color colour) { Route(points, colour, TraceMethod.Unsupported); }
    public static void TraceRouteUnsupported(Transform[] marks) { Route(PositionsOf(marks), TweenDefaults.traceColour, TraceMethod.Unsupported); }
    public static void TraceRouteUnsupported(Transform[] marks, Color colour) { Route(PositionsOf(marks), colour, TraceMethod.Unsupported); }
}
