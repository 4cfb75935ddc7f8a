// A control group's start-up, once: the group prepares itself, its default member becomes the
// selected one, a copy asked for at start is marked done, and with hiding of the others the
// members but the default and the selected one are deactivated a frame later.
using System;
using System.Collections;
using CorvaEngine;

public sealed class GroupStartRoutine : IEnumerator
{
    readonly ControlGroup m_Owner;
    int m_State;

    public GroupStartRoutine(ControlGroup owner)
    {
        m_Owner = owner;
    }

    public object Current { get { return null; } }

    public bool MoveNext()
    {
        switch (m_State)
        {
            case 0:
                m_State = 2;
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
                if (!m_Owner.hideOthers)
                    return false;
                m_State = 1;
                return true;
            case 1:
                m_State = 2;
                HideOthers();
                return false;
            default:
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

    public void Reset()
    {
        throw new NotSupportedException("a control group's start-up routine cannot be run again from its beginning");
    }
}
