// A control group's start-up, once: the group prepares itself, its default member becomes the
// selected one, a copy asked for at start is marked done, and with hiding of the others the
// members but the default and the selected one are deactivated a frame later.
using CorvaEngine;

public sealed class GroupStartRoutine : StepRoutine
{
    readonly ControlGroup m_Owner;

    public GroupStartRoutine(ControlGroup owner) : base("a control group's start-up routine")
    {
        m_Owner = owner;
    }

    protected override bool Step(int step, out object wait)
    {
        wait = null;
        switch (step)
        {
            case 0:
                if (m_Owner.startDone)
                    return false;
                m_Owner.startDone = true;
                m_Owner.InitializeGroup();
                if (m_Owner.defaultMember != null)
                {
                    m_Owner.selectedMember = m_Owner.defaultMember;
                    m_Owner.selectedMembers.Add(m_Owner.defaultMember);
                }
                if (m_Owner.copyOnStart)
                    m_Owner.copiedOnStart = true;
                return m_Owner.hideOthers;
            default:
                HideOthers();
                return false;
        }
    }

    void HideOthers()
    {
        for (int i = 0; i < m_Owner.members.Count; ++i)
        {
            IGroupMember member = m_Owner.members[i];
            if (member == null || ReferenceEquals(member, m_Owner.defaultMember) || ReferenceEquals(member, m_Owner.selectedMember))
                continue;
            Component control = member as Component;
            if (control != null)
                control.gameObject.SetActive(false);
        }
    }
}
