// Scripts that receive animation events: each method writes what it got into the shared trace;
// some change the firing state or the component from inside the call.
using System.Reflection;
using CorvaEngine;

public enum EventKind { First = 1, Seventh = 7 }

public class EventReceiver : MonoBehaviour
{
    public static AnimationEvent lastEvent;
    public static bool pointerDuringCall;

    Animation Anim() { return (Animation)GetComponent(typeof(Animation)); }

    static bool HasRecord(AnimationEvent e)
    {
        FieldInfo field = typeof(AnimationEvent).GetField("m_Ptr", BindingFlags.Instance | BindingFlags.NonPublic);
        return (System.IntPtr)field.GetValue(e) != System.IntPtr.Zero;
    }
    public static bool PointerDuringCall() { return pointerDuringCall; }
    public static bool LastEventHasRecord() { return lastEvent != null && HasRecord(lastEvent); }

    void Hit() { LifeTrace.log += "Hit;"; }
    void Start0() { LifeTrace.log += "Start0;"; }
    void End() { LifeTrace.log += "End;"; }
    void Mid() { LifeTrace.log += "Mid;"; }
    void TakesFloat(float v) { LifeTrace.log += "float:" + v.ToString("R") + ";"; }
    void TakesInt(int v) { LifeTrace.log += "int:" + v + ";"; }
    void TakesString(string v) { LifeTrace.log += "string:" + v + ";"; }
    void TakesEnum(EventKind v) { LifeTrace.log += "enum:" + v + ";"; }
    void TakesObject(Object o) { LifeTrace.log += "object:" + ((object)o == null ? "null" : o.name) + ";"; }
    void TakesEvent(AnimationEvent e)
    {
        lastEvent = e;
        pointerDuringCall = e != null && HasRecord(e);
        LifeTrace.log += "event;";
    }
    void TakesTwo(int a, int b) { LifeTrace.log += "two;"; }
    void Stopper() { LifeTrace.log += "Stopper;"; Anim().Stop(); }
    void Rewinder() { LifeTrace.log += "Rewinder;"; Anim().Rewind(); }
    void Reverser() { LifeTrace.log += "Reverser;"; foreach (AnimationState s in Anim()) s.speed = -1; }
    void Parker() { LifeTrace.log += "Parker;"; foreach (AnimationState s in Anim()) s.speed = 0; }
    void Remover() { LifeTrace.log += "Remover;"; Anim().RemoveClip("clip"); }
    void Disabler() { LifeTrace.log += "Disabler;"; EventTarget.other.enabled = false; }
}

public class SecondReceiver : MonoBehaviour
{
    void Hit() { LifeTrace.log += "Hit2;"; }
    void TakesTwo(int a) { LifeTrace.log += "two2:" + a + ";"; }
}

public static class EventTarget
{
    public static Behaviour other;
    public static void SetOther(Behaviour b) { other = b; }
}
