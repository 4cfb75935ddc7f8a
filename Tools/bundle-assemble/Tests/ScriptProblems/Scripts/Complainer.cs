// Logs one line of each kind at its start and throws from its second update, so that a run shows
// which of them reach the terminal beside the log file.
using System;
using CorvaEngine;

public class Complainer : MonoBehaviour
{
    int updates;

    void Start()
    {
        Debug.Log("Complainer: a plain line");
        Debug.LogWarning("Complainer: a warning");
        Debug.LogError("Complainer: an error");
    }

    void Update()
    {
        if (++updates == 2)
            throw new InvalidOperationException("Complainer: thrown in its second update");
    }
}
