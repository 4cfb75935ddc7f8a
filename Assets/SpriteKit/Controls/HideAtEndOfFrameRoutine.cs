// A panel's hide at the end of the frame: once the frame has been drawn, its target's object goes
// inactive, unless the panel was shown again meanwhile or the target is gone.
using System;
using System.Collections;
using CorvaEngine;

public sealed class HideAtEndOfFrameRoutine : IEnumerator
{
    readonly UIPanelBase m_Owner;
    int m_State;
    object m_Current;

    public HideAtEndOfFrameRoutine(UIPanelBase owner)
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
                m_Current = new WaitForEndOfFrame();
                return true;
            case 1:
                m_State = 2;
                m_Current = null;
                if (m_Owner != null && m_Owner.hideAtEndOfFrame)
                    UIPanelBase.Deactivate(m_Owner.HideTarget);
                return false;
            default:
                return false;
        }
    }

    public void Reset()
    {
        throw new NotSupportedException("a panel's end-of-frame hide cannot be run again from its beginning");
    }
}
