// Between the passes of a looping tween: waits the delay again (when there is one), then begins
// the next pass without conflicts or set-up. Without a delay it runs to its end as it starts.
using System;
using System.Collections;
using CorvaEngine;

public sealed class TweenLoopRestartRoutine : IEnumerator
{
    readonly Tweener m_Owner;
    int m_State;
    object m_Current;

    public TweenLoopRestartRoutine(Tweener owner)
    {
        m_Owner = owner;
    }

    public object Current { get { return m_Current; } }

    public bool MoveNext()
    {
        if (m_State == 0 && m_Owner.waitSeconds > 0f)
        {
            m_State = 1;
            m_Owner.waitStartedAt = Time.time;
            m_Current = new WaitForSeconds(m_Owner.waitSeconds);
            return true;
        }
        if (m_State == 2)
            return false;
        m_State = 2;
        m_Current = null;
        m_Owner.restarted = true;
        m_Owner.BeginPass();
        return false;
    }

    public void Reset()
    {
        throw new NotSupportedException("a tween's loop restart routine cannot be run again from its beginning");
    }
}
