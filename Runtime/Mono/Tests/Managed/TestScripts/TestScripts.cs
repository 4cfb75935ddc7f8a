// Scripts the host tests run, built against the engine assembly.
using System;
using System.Collections;
using System.Runtime.CompilerServices;
using CorvaEngine;

public class BaseBehaviour : MonoBehaviour
{
    public int updates;
    public void Update() { ++updates; }
    public static void StaticOnly() {}
}

public class DerivedBehaviour : BaseBehaviour
{
    public static void Update(int ignored) {}
}

public class Player : MonoBehaviour
{
    public int received;
    public void OnMessage(Component other) { ++received; }
    public bool IsReady() { return true; }
    public bool IsNotReady() { return false; }
    public object Self() { return this; }
    // Not inlined, so that the trace shows the frames a script writer sees.
    [MethodImpl(MethodImplOptions.NoInlining)]
    public void Fail() { Thrower.Throw(); }
}

public class MyAsset : ScriptableObject {}

namespace Game
{
    public class Transform : MonoBehaviour {}
}

public static class Thrower
{
    [MethodImpl(MethodImplOptions.NoInlining)]
    public static void Throw()
    {
        throw new InvalidOperationException("boom from a script");
    }
    public static int Twice(int value) { return value * 2; }
}

public class ThrowingConstructor
{
    public int initialised = 5;
    public ThrowingConstructor() { throw new InvalidOperationException("constructor failed"); }
}

public class ParameterConstructorOnly
{
    public static int made;
    public ParameterConstructorOnly(int value) { ++made; }
}

public class Inner
{
    public int value = 7;
}

public class Holder
{
    public Inner inner;
}

public struct HolderStruct
{
    public int before;
    public Inner inner;
}

public class Counter : IEnumerator
{
    int count;
    public bool MoveNext() { return ++count <= 2; }
    public object Current { get { return count; } }
    public void Reset() { count = 0; }
}
