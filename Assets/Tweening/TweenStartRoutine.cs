// The routine the engine runs as a tween's start: waits the delay (as a nested routine started
// by name, so that a suspension can stop it) and then begins the first pass.
using System;
using System.Collections;

public sealed class TweenStartRoutine : IEnumerator
{
    readonly Tweener m_Owner;
    int m_State;
    object m_Current;

    public TweenStartRoutine(Tweener owner)
    {
        m_Owner = owner;
    }

    public object Current { get { return m_Current; } }

    public bool MoveNext()
    {
        switch (m_State)
        {
            case 0:
                if (m_Owner.delayLeft > 0f)
                {
                    m_State = 1;
                    m_Current = m_Owner.StartCoroutine("DelayWait");
                    return true;
                }
                m_State = 2;
                m_Owner.BeginPass();
                return false;
            case 1:
                m_State = 2;
                m_Current = null;
                // A delay stopped by a suspension is waited again from the resume, which then
                // begins the pass itself.
                if (!m_Owner.suspended && !m_Owner.waitResumed)
                    m_Owner.BeginPass();
                return false;
            default:
                return false;
        }
    }

    public void Reset()
    {
        throw new NotSupportedException("a tween's start routine cannot be run again from its beginning");
    }
}
