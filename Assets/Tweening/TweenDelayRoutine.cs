// A tween's delay: records when it began, waits what is left of the delay in game time, and begins the pass only
// when it was started again by a resume (the start routine begins it otherwise).
using System;
using System.Collections;
using CorvaEngine;

public sealed class TweenDelayRoutine : IEnumerator
{
    readonly Tweener m_Owner;
    int m_State;
    object m_Current;

    public TweenDelayRoutine(Tweener owner)
    {
        m_Owner = owner;
    }

    public object Current { get { return m_Current; } }

    public bool MoveNext()
    {
        switch (m_State)
        {
            case 0:
                m_State = 1;
                m_Owner.waitStartedAt = Time.time;
                m_Owner.delayRunning = true;
                m_Current = new WaitForSeconds(m_Owner.delayLeft);
                return true;
            case 1:
                m_State = 2;
                m_Current = null;
                m_Owner.delayRunning = false;
                m_Owner.delayLeft = 0f;
                if (m_Owner.waitResumed)
                {
                    m_Owner.waitResumed = false;
                    m_Owner.BeginPass();
                }
                return false;
            default:
                return false;
        }
    }

    public void Reset()
    {
        throw new NotSupportedException("a tween's delay routine cannot be run again from its beginning");
    }
}
