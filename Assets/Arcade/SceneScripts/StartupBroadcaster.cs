// Tells its object and every object below it, once at start, that the scene has started: the
// message carries true, and the objects that listen take one bool.
using CorvaEngine;

public class StartupBroadcaster : MonoBehaviour
{
    public const string kMessage = "OnStartupBroadcast";

    void Start()
    {
        Broadcast(true);
    }

    // The engine requires a receiver: an object tree with none logs it.
    public void Broadcast(bool value)
    {
        BroadcastMessage(kMessage, value);
    }
}
