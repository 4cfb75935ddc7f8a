// A panel's hide after its hide delay: the next frame for a delay of 0, else that many seconds of
// game time, then the end of that frame. Showing the panel again meanwhile clears the pending flag
// and so cancels the hide; a target that is gone is skipped.
using System;
using System.Collections;
using CorvaEngine;

public sealed class DelayedHideRoutine : IEnumerator
{
    readonly UIPanelBase m_Owner;
    int m_State;
    object m_Current;

    public DelayedHideRoutine(UIPanelBase owner)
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
                m_Owner.hidePending = true;
                float delay = m_Owner.hideDelay;
                // A delay that is not a positive number (a negative or NaN one from the scene)
                // waits for the next frame, as 0 does, instead of for ever.
                m_Current = delay > 0f && !float.IsInfinity(delay) ? (object)new WaitForSeconds(delay) : null;
                return true;
            case 1:
                m_State = 2;
                m_Current = new WaitForEndOfFrame();
                return true;
            case 2:
                m_State = 3;
                m_Current = null;
                if (m_Owner != null && m_Owner.hidePending)
                    UIPanelBase.Deactivate(m_Owner.HideTarget);
                return false;
            default:
                return false;
        }
    }

    public void Reset()
    {
        throw new NotSupportedException("a panel's delayed hide cannot be run again from its beginning");
    }
}
