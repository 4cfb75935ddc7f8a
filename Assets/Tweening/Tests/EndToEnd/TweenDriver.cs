// The driver of the tween end-to-end run: at its start it sends the cube to (2, 1, 0) and turns it
// to a yaw of 90, both over 2 s with the default curve.
using CorvaEngine;

public class TweenDriver : MonoBehaviour
{
    void Start()
    {
        Tweener.TravelTo(gameObject, new Vector3(2f, 1f, 0f), 2f);
        Tweener.TurnTo(gameObject, new Vector3(0f, 90f, 0f), 2f);
    }
}
