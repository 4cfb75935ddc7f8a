// What the kit's hand-made routines share: a step counter, what the engine waits on before the next
// step, nothing after the last step, and no run again from the beginning.
using System;
using System.Collections;

public abstract class StepRoutine : IEnumerator
{
    readonly string m_What;
    int m_Step;
    bool m_Done;
    object m_Current;

    // What cannot be run again, for Reset's message ("a scene load").
    protected StepRoutine(string what)
    {
        m_What = what;
    }

    public object Current { get { return m_Current; } }

    // Step n (from 0): what it waits on goes in wait (null: the next frame); false ends the routine.
    protected abstract bool Step(int step, out object wait);

    public bool MoveNext()
    {
        if (m_Done)
            return false;
        object wait;
        bool more = Step(m_Step++, out wait);
        m_Current = more ? wait : null;
        m_Done = !more;
        return more;
    }

    public void Reset()
    {
        throw new NotSupportedException(m_What + " cannot be run again from its beginning");
    }
}
