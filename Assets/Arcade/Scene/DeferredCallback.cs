// Runs one callback on the next frame, then removes its game object the frame after.
using System;
using CorvaEngine;

public class DeferredCallback : MonoBehaviour
{
    public Action callback;

    public static DeferredCallback Attach(GameObject host, Action callback)
    {
        DeferredCallback deferred = host.AddComponent<DeferredCallback>();
        deferred.callback = callback;
        return deferred;
    }

    void Update()
    {
        if (callback != null)
        {
            Action run = callback;
            callback = null;
            run();
            return;
        }
        Destroy(gameObject);
    }
}
