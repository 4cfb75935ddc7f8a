// Runs a coroutine on a component of its own on a game object and removes that component when the
// coroutine ends, so that stopping the object's other coroutines leaves it running.
using System.Collections;
using CorvaEngine;

public class CoroutineHost : MonoBehaviour
{
    public static CoroutineHost Run(GameObject host, IEnumerator routine)
    {
        CoroutineHost added = host.AddComponent<CoroutineHost>();
        added.StartCoroutine(added.Wrap(routine));
        return added;
    }

    IEnumerator Wrap(IEnumerator routine)
    {
        yield return StartCoroutine(routine);
        // The object may have gone, and the host with it.
        if (this != null)
            Destroy(this);
    }
}
