// Hands the touches of a child collider to the script on another object.
using CorvaEngine;

public class TouchRelay : MonoBehaviour
{
    public GameObject target;

    void TouchBegan(Ray ray) { Relay(ArcadeSceneNames.TouchBegan, ray); }
    void TouchHeld(Ray ray) { Relay(ArcadeSceneNames.TouchHeld, ray); }
    void TouchEnded(Ray ray) { Relay(ArcadeSceneNames.TouchEnded, ray); }

    void Relay(string message, Ray ray)
    {
        if (target != null)
            target.SendMessage(message, ray, SendMessageOptions.DontRequireReceiver);
    }
}
