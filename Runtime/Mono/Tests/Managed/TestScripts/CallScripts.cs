// Scripts whose methods record the argument each call received, for calls by name and messages.
using System;
using System.Collections;
using CorvaEngine;

public class Receiver : MonoBehaviour
{
    void TakesFloat(float v) { LifeTrace.log += "float:" + v.ToString("R") + ";"; }
    void TakesDouble(double v) { LifeTrace.log += "double:" + v.ToString("R") + ";"; }
    void TakesInt(int v) { LifeTrace.log += "int:" + v + ";"; }
    void TakesLong(long v) { LifeTrace.log += "long:" + v + ";"; }
    void TakesBool(bool v) { LifeTrace.log += "bool:" + v + ";"; }
    void TakesString(string v) { LifeTrace.log += "string:" + v + ";"; }
    void TakesObject(object v) { LifeTrace.log += "object:" + v.GetType().Name + ";"; }
    void TakesVector(Vector3 v) { LifeTrace.log += "vector:" + v.x + "," + v.y + "," + v.z + ";"; }
    void TakesComponent(Component v) { LifeTrace.log += "component:" + v.GetType().Name + ";"; }
    void TakesTwo(int a, int b) { LifeTrace.log += "two;"; }
    void TakesNothing() { LifeTrace.log += "nothing;"; }
    void Throws() { LifeTrace.log += "throws;"; throw new InvalidOperationException("call fails"); }
    IEnumerator Routine() { LifeTrace.log += "routine>;"; yield return null; LifeTrace.log += "routine<;"; }
    int NotRoutine() { LifeTrace.log += "notroutine;"; return 7; }

    // Engine messages of each parameter kind.
    void OnTestNone() { LifeTrace.log += "none;"; }
    void OnTestInt(int v) { LifeTrace.log += "int:" + v + ";"; }
    void OnTestFlag(bool v) { LifeTrace.log += "flag:" + v + ";"; }
    void OnTestFloat(float v) { LifeTrace.log += "float:" + v.ToString("R") + ";"; }
    void OnTestScript(GameObject v) { LifeTrace.log += "script:" + (v == null ? "null" : "GameObject") + ";"; }
    void OnTestScriptString(string v) { LifeTrace.log += "scriptstring;"; }
    void OnTestEngine(Transform v) { LifeTrace.log += "engine:" + v.GetInstanceID() + ";"; }
    void OnTestSkipDisabled() { LifeTrace.log += "skipdisabled;"; }
    IEnumerator OnTestRoutine() { LifeTrace.log += "msgroutine>;"; yield return null; LifeTrace.log += "msgroutine<;"; }

    // Messages sent by name.
    void Hello() { LifeTrace.log += "hello" + GetInstanceID() + ";"; }
}

public class Masked : MonoBehaviour
{
    void OnCollisionStay() {}
    void OnCollisionExit() {}
    void OnWillRenderObject() {}
    void OnAnimatorIK() {}
    void OnCollisionStay2D() {}
}

public class Unmasked : MonoBehaviour
{
    void OnAnimatorMove() {}
    void OnCollisionEnter() {}
}

[RequiresComponents(typeof(Camera))]
[RequiresComponents(typeof(Collider))]
public class NeedsParts : MonoBehaviour {}

public class MadeWithNew : ScriptableObject
{
    public MadeWithNew() { LifeTrace.log += "ctor;"; }
    void Awake() { LifeTrace.log += "Awake;"; }
    void OnEnable() { LifeTrace.log += "OnEnable;"; }
    public static object Make() { return new MadeWithNew(); }
}

public class DerivedReceiver : Receiver {}

// Destroys its own game object from inside a message to it.
public class Destroyer : MonoBehaviour
{
    void Hello() { LifeTrace.log += "destroyer;"; CorvaEngine.Object.DestroyImmediate(gameObject); }
}

// Update dispatch of the benchmark: an empty one and one that changes a field.
public class BenchEmpty : MonoBehaviour { void Update() {} }
public class BenchCounter : MonoBehaviour { public int updates; void Update() { ++updates; } }

public class GUIScript : MonoBehaviour
{
    void Start() { LifeTrace.log += "Start;"; }
    void OnGUI() { LifeTrace.log += "OnGUI;"; }
}

public class ThrowingGUI : MonoBehaviour
{
    void OnGUI() { LifeTrace.log += "OnGUI;"; throw new InvalidOperationException("gui fails"); }
}

// Leave the pass through the GUI's own exit, directly and wrapped once or twice.
public abstract class ExitGUIBase : MonoBehaviour
{
    protected abstract int Wrapping { get; }
    void OnGUI()
    {
        LifeTrace.log += "OnGUI;";
        try
        {
            GUIUtility.ExitGUI();
        }
        catch (GUIExitException exit)
        {
            if (Wrapping == 0)
                throw;
            Exception wrapped = new InvalidOperationException("wrapped once", exit);
            if (Wrapping == 1)
                throw wrapped;
            throw new InvalidOperationException("wrapped twice", wrapped);
        }
    }
}
public class ExitingGUI : ExitGUIBase { protected override int Wrapping { get { return 0; } } }
public class ExitWrappedOnceGUI : ExitGUIBase { protected override int Wrapping { get { return 1; } } }
public class ExitWrappedTwiceGUI : ExitGUIBase { protected override int Wrapping { get { return 2; } } }

public class AudioScript : MonoBehaviour
{
    void OnAudioFilterRead(float[] data, int channels) {}
}

// Calls the component query from managed code, as a script does.
public static class QueryProbe
{
    public static string Query(GameObject gameObject, Type type)
    {
        try { Component c = gameObject.GetComponent(type); return c == null ? "null" : c.GetType().Name; }
        catch (ArgumentException e) { return "ArgumentException:" + e.Message; }
    }
}
