// Turns its object about the world's up axis by a fixed angle every frame, from the frame's first
// update on, and announces once from a coroutine that the frame after its start has come.
using System.Collections;
using CorvaEngine;

public class Spinner : MonoBehaviour
{
    public const float DegreesPerFrame = 2.0f;

    void Start()
    {
        StartCoroutine(Announce());
    }

    IEnumerator Announce()
    {
        int started = Time.frameCount;
        yield return null;
        Debug.Log("Spinner: coroutine resumed at frame " + Time.frameCount + " after starting at frame " + started);
    }

    void Update()
    {
        transform.RotateAround(new Vector3(0.0f, 1.0f, 0.0f), DegreesPerFrame * 3.14159265358979f / 180.0f);
    }
}
