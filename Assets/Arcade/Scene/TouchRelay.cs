// Hands the touches of a child collider, and the trigger crossings of a collider that moves with
// another object (the walking rig's, for the camera controller above it), to the script on that
// object.
using CorvaEngine;

public class TouchRelay : MonoBehaviour
{
    public GameObject target;

    void TouchBegan(Ray ray) { Relay(ArcadeSceneNames.TouchBegan, ray); }
    void TouchHeld(Ray ray) { Relay(ArcadeSceneNames.TouchHeld, ray); }
    void TouchEnded(Ray ray) { Relay(ArcadeSceneNames.TouchEnded, ray); }

    void OnTriggerEnter(Collider other) { RelayCollider("OnTriggerEnter", other); }
    void OnTriggerExit(Collider other) { RelayCollider("OnTriggerExit", other); }

    void RelayCollider(string message, Collider other)
    {
        if (target != null)
            target.SendMessage(message, other, SendMessageOptions.DontRequireReceiver);
    }

    void Relay(string message, Ray ray)
    {
        if (target != null)
            target.SendMessage(message, ray, SendMessageOptions.DontRequireReceiver);
    }
}
