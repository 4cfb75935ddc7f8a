// The script of the end-to-end run: loaded from a scene file, driven by the player loop.
using System;
using System.Collections;
using CorvaEngine;

public class E2EScript : MonoBehaviour
{
    public static string trace = "";
    public static int throwOnFrame = -1;

    public static string Take() { string s = trace; trace = ""; return s; }
    public static void ThrowOnFrame(int frame) { throwOnFrame = frame; }

    void Awake() { trace += "Awake@" + Time.frameCount + ";"; }
    void Start()
    {
        trace += "Start@" + Time.frameCount + ";";
        StartCoroutine(Waiting());
    }
    IEnumerator Waiting()
    {
        trace += "wait@" + Time.frameCount + ";";
        yield return new WaitForSeconds(0.5f);
        trace += "resume@" + Time.frameCount + ";";
    }
    void Update()
    {
        trace += "Update@" + Time.frameCount + ";";
        if (Time.frameCount != throwOnFrame)
            return;
        var failure = new InvalidOperationException("update fails %s%n on purpose");
        throw failure; // the throw of the end-to-end run
    }
}
