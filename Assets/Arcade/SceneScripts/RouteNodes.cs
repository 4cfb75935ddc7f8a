// A named list of points in the scene, registered by its lower-cased name while the component is
// enabled, so that code can fetch a route's points; drawn as a route curve in the editor.
using System.Collections.Generic;
using CorvaEngine;

public class RouteNodes : MonoBehaviour
{
    public const string kUnknownRouteText = "RouteNodes: no route is registered under the name ";

    public string routeName = string.Empty;
    public List<Vector3> nodes = new List<Vector3> { Vector3.zero, Vector3.zero };
    public Color gizmoColor = new Color(0f, 1f, 1f, 1f);
    public bool drawRoute = true;

    static Dictionary<string, RouteNodes> s_Registry;

    static Dictionary<string, RouteNodes> Registry
    {
        get
        {
            if (s_Registry == null)
                s_Registry = new Dictionary<string, RouteNodes>();
            return s_Registry;
        }
    }

    static string Key(string name)
    {
        return (name ?? string.Empty).ToLower();
    }

    void OnEnable()
    {
        Register();
    }

    void OnDisable()
    {
        Unregister();
    }

    // A name already taken, in any case, keeps its first route; this one is not reachable by name.
    public void Register()
    {
        string key = Key(routeName);
        if (!Registry.ContainsKey(key))
            Registry.Add(key, this);
    }

    // Only this component's own entry goes: a route that lost its name to an earlier one leaves
    // that one registered.
    public void Unregister()
    {
        string key = Key(routeName);
        RouteNodes registered;
        if (Registry.TryGetValue(key, out registered) && ReferenceEquals(registered, this))
            Registry.Remove(key);
    }

    void OnDrawGizmos()
    {
        DrawRoute();
    }

    public void DrawRoute()
    {
        if (drawRoute && nodes != null && nodes.Count > 0)
            Tweener.TraceRoute(nodes.ToArray(), gizmoColor);
    }

    // A copy of the named route's points, matched without regard to case; null, with one log
    // line, for a name no route holds.
    public static Vector3[] GetNodes(string name)
    {
        RouteNodes found;
        if (Registry.TryGetValue(Key(name), out found) && found != null && found.nodes != null)
            return found.nodes.ToArray();
        Debug.Log(kUnknownRouteText + "\"" + name + "\"");
        return null;
    }
}
