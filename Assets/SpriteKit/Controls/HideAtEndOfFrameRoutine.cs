// A panel's hide at the end of the frame: once the frame has been drawn, its target's object goes
// inactive, unless the panel was shown again meanwhile or the target is gone.
using CorvaEngine;

public sealed class HideAtEndOfFrameRoutine : StepRoutine
{
    readonly UIPanelBase m_Owner;

    public HideAtEndOfFrameRoutine(UIPanelBase owner) : base("a panel's end-of-frame hide")
    {
        m_Owner = owner;
    }

    protected override bool Step(int step, out object wait)
    {
        wait = null;
        if (step == 0)
        {
            wait = new WaitForEndOfFrame();
            return true;
        }
        if (m_Owner != null && m_Owner.hideAtEndOfFrame)
            UIPanelBase.Deactivate(m_Owner.HideTarget);
        return false;
    }
}
