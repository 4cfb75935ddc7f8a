// A panel's hide after its hide delay: the next frame for a delay of 0, else that many seconds of
// game time, then the end of that frame. Showing the panel again meanwhile clears the pending flag
// and so cancels the hide; a target that is gone is skipped.
using CorvaEngine;

public sealed class DelayedHideRoutine : StepRoutine
{
    readonly UIPanelBase m_Owner;

    public DelayedHideRoutine(UIPanelBase owner) : base("a panel's delayed hide")
    {
        m_Owner = owner;
    }

    protected override bool Step(int step, out object wait)
    {
        wait = null;
        switch (step)
        {
            case 0:
                m_Owner.hidePending = true;
                float delay = m_Owner.hideDelay;
                // A delay that is not a positive number (a negative or NaN one from the scene)
                // waits for the next frame, as 0 does, instead of for ever.
                if (delay > 0f && !float.IsInfinity(delay))
                    wait = new WaitForSeconds(delay);
                return true;
            case 1:
                wait = new WaitForEndOfFrame();
                return true;
            default:
                if (m_Owner != null && m_Owner.hidePending)
                    UIPanelBase.Deactivate(m_Owner.HideTarget);
                return false;
        }
    }
}
