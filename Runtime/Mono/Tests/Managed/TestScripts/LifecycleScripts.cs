// Scripts that record their lifecycle callbacks in one trace the tests read back.
using System;
using CorvaEngine;

public static class LifeTrace
{
    public static string log = "";
    public static string phase = "";
    public static string Take() { string s = log; log = ""; return s; }
    public static void SetPhase(string p) { phase = p; }
    // The entry with the frame and pass it happened in.
    public static void At(string what) { log += what + "@" + Time.frameCount + ":" + phase + ";"; }
}

public class Life : MonoBehaviour
{
    public Life() { LifeTrace.log += "ctor;"; }
    void Awake() { LifeTrace.log += "Awake;"; }
    void OnEnable() { LifeTrace.log += "OnEnable;"; }
    void Start() { LifeTrace.log += "Start;"; }
    void Update() { LifeTrace.log += "Update;"; }
    void OnDisable() { LifeTrace.log += "OnDisable;"; }
    void OnDestroy() { LifeTrace.log += "OnDestroy;"; }
}

public class ThrowingAwake : MonoBehaviour
{
    void Awake() { LifeTrace.log += "Awake;"; throw new InvalidOperationException("awake fails"); }
    void OnEnable() { LifeTrace.log += "OnEnable;"; }
}

public class LifeAsset : ScriptableObject
{
    void Awake() { LifeTrace.log += "Awake;"; }
    void OnEnable() { LifeTrace.log += "OnEnable;"; }
    void OnDisable() { LifeTrace.log += "OnDisable;"; }
    void OnDisableINTERNAL() { LifeTrace.log += "OnDisableINTERNAL;"; }
    void OnDestroy() { LifeTrace.log += "OnDestroy;"; }
}

public class AddedFromCode : MonoBehaviour
{
    void Awake() { LifeTrace.log += "Awake;"; }
    void OnEnable() { LifeTrace.log += "OnEnable;"; }
}
