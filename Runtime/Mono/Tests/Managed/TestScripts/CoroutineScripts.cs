// Scripts that start, wait in and stop coroutines, recording each step with its frame and pass.
using System;
using System.Collections;
using CorvaEngine;

public class Stepper : MonoBehaviour
{
    public static Coroutine last;
    public static object yielded;
    public static AsyncOperation operation;

    public IEnumerator Empty() { yield break; }
    public IEnumerator NullThrice()
    {
        LifeTrace.At("n0");
        yield return null; LifeTrace.At("n1");
        yield return null; LifeTrace.At("n2");
        yield return null; LifeTrace.At("n3");
    }
    public IEnumerator Wait(float seconds)
    {
        LifeTrace.At("w" + seconds + ">");
        yield return new WaitForSeconds(seconds);
        LifeTrace.At("w" + seconds + "<");
    }
    public IEnumerator Fixed() { LifeTrace.At("f>"); yield return new WaitForFixedUpdate(); LifeTrace.At("f<"); }
    public IEnumerator EndOfFrame() { LifeTrace.At("e>"); yield return new WaitForEndOfFrame(); LifeTrace.At("e<"); }
    public IEnumerator Other() { LifeTrace.At("o>"); yield return 42; LifeTrace.At("o<"); }
    public IEnumerator B() { LifeTrace.At("b0"); yield return null; LifeTrace.At("b1"); }
    public IEnumerator A()
    {
        LifeTrace.At("a0");
        yield return StartCoroutine(B());
        LifeTrace.At("a1");
    }
    public IEnumerator AOfFinished()
    {
        Coroutine b = StartCoroutine(B());
        yield return null;
        yield return null;
        LifeTrace.At("x0");
        yield return b;
        LifeTrace.At("x1");
    }
    public IEnumerator Yield() { LifeTrace.At("y>"); yield return yielded; LifeTrace.At("y<"); }
    public IEnumerator Throws() { LifeTrace.At("t>"); yield return null; throw new InvalidOperationException("step fails"); }
    public IEnumerator Named(int tag) { LifeTrace.At("named" + tag + ">"); yield return null; LifeTrace.At("named" + tag + "<"); }
    public IEnumerator Forever() { while (true) { LifeTrace.At("tick"); yield return null; } }
    public static WWW request;
    public static void SetRequest(WWW w) { request = w; }
    public IEnumerator OnRequest() { LifeTrace.At("www>"); yield return request; LifeTrace.At("www<"); }
    public IEnumerator OnOperation() { LifeTrace.At("op>"); yield return operation; LifeTrace.At("op<"); }

    public string Begin(string which)
    {
        IEnumerator e = null;
        switch (which)
        {
            case "Empty": e = Empty(); break;
            case "NullThrice": e = NullThrice(); break;
            case "Wait0": e = Wait(0f); break;
            case "Wait025": e = Wait(0.25f); break;
            case "WaitNaN": e = Wait(float.NaN); break;
            case "WaitNegative": e = Wait(-1f); break;
            case "WaitInfinity": e = Wait(float.PositiveInfinity); break;
            case "Fixed": e = Fixed(); break;
            case "EndOfFrame": e = EndOfFrame(); break;
            case "Other": e = Other(); break;
            case "A": e = A(); break;
            case "AOfFinished": e = AOfFinished(); break;
            case "B": e = B(); break;
            case "Yield": e = Yield(); break;
            case "Throws": e = Throws(); break;
            case "Forever": e = Forever(); break;
            case "OnOperation": e = OnOperation(); break;
            case "OnRequest": e = OnRequest(); break;
        }
        last = StartCoroutine(e);
        return last == null ? "null" : "coroutine";
    }
    public static void YieldLast() { yielded = last; }
    public static void SetOperation(AsyncOperation o) { operation = o; }
    public static Coroutine Last() { return last; }
    public static void Forget() { last = null; yielded = null; }
    public string StartNamed(string name, object value)
    {
        last = StartCoroutine(name, value);
        return last == null ? "null" : "coroutine";
    }
    public static string Raising(MonoBehaviour target, int which)
    {
        try
        {
            if (which == 0) target.StartCoroutine((IEnumerator)null);
            else if (which == 1) target.StartCoroutine((string)null, null);
            else target.StartCoroutine(new int[0].GetEnumerator());
            return "none";
        }
        catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
    }
}

// A Start that is a coroutine: stepped from the delayed start.
public class CoroutineStart : MonoBehaviour
{
    IEnumerator Start()
    {
        LifeTrace.At("start>");
        yield return null;
        LifeTrace.At("start<");
    }
}

public class Invoker : MonoBehaviour
{
    void Ping() { LifeTrace.log += "ping" + GetInstanceID() + "@" + Time.frameCount + ";"; }
    void Pong() { LifeTrace.log += "pong" + GetInstanceID() + "@" + Time.frameCount + ";"; }
    public string Schedule(string name, float delay, float rate)
    {
        try { InvokeRepeating(name, delay, rate); return "ok"; }
        catch (CorvaException e) { return "CorvaException:" + e.Message; }
    }
    public void Once(string name, float delay) { Invoke(name, delay); }
    public void Cancel(string name) { CancelInvoke(name); }
    public void CancelAll() { CancelInvoke(); }
}
