// The driver of the route and colour run: the cube travels a three-point route (not from where it
// stands, linearly, over 2 s) while it turns red over the same 2 s.
using CorvaEngine;

public class TweenRouteDriver : MonoBehaviour
{
    void Start()
    {
        Vector3[] route = { new Vector3(-2f, 0.5f, 0f), new Vector3(0f, 1.5f, 1f), new Vector3(2f, 0.5f, 0f) };
        Tweener.TravelTo(gameObject, Tweener.BuildArgTable("route", route, "fromcurrent", false, "curve", CurveKind.Linear, "seconds", 2f));
        Tweener.TintTo(gameObject, Color.red, 2f);
    }
}
