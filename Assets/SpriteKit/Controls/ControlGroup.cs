// The members of one mutually exclusive group of controls (of which one is selected at a time),
// found by the group's key alone in one registry of all groups. A member leaves its group when it
// joins another or is destroyed, and a group whose last member has left leaves the registry, so
// groups do not pile up across scene loads.
using System.Collections.Generic;
using CorvaEngine;

public class ControlGroup
{
    public List<IGroupMember> members;
    public int key;

    // What the group does once when it starts up (see GroupStartRoutine): the member selected by
    // default, the selected member and those selected so far, and the start-up switches.
    public bool startDone;
    public IGroupMember defaultMember;
    public IGroupMember selectedMember;
    public List<IGroupMember> selectedMembers;
    public bool copyOnStart;
    public bool copiedOnStart;
    public bool hideOthers;

    static readonly List<ControlGroup> s_Registry = new List<ControlGroup>();

    public ControlGroup(int key)
    {
        members = new List<IGroupMember>();
        this.key = key;
        s_Registry.Add(this);
    }

    // How many groups the registry holds.
    public static int RegisteredCount { get { return s_Registry.Count; } }

    // The first registered group with the key, or a new one with it.
    public static ControlGroup GetOrCreate(int key)
    {
        ControlGroup found = Find(key);
        return found ?? new ControlGroup(key);
    }

    static ControlGroup Find(int key)
    {
        for (int i = 0; i < s_Registry.Count; ++i)
            if (s_Registry[i].key == key)
                return s_Registry[i];
        return null;
    }

    // The first selected member of the first group with the key; none when there is no such group
    // or member. Nothing is created.
    public static IGroupMember FindSelected(int key)
    {
        ControlGroup group = Find(key);
        if (group == null)
            return null;
        for (int i = 0; i < group.members.Count; ++i)
            if (group.members[i] != null && group.members[i].Value)
                return group.members[i];
        return null;
    }

    // The selected member of the group of the object's children (keyed by its transform).
    public static IGroupMember FindSelected(GameObject parent)
    {
        return parent == null ? null : FindSelected(parent.transform.GetHashCode());
    }

    public void Add(IGroupMember member)
    {
        if (!members.Contains(member))
            members.Add(member);
    }

    // The member leaves; the group leaves the registry with its last member.
    public void Remove(IGroupMember member)
    {
        members.Remove(member);
        if (members.Count == 0)
            s_Registry.Remove(this);
    }

    // The start-up's own preparation: the list of selected members exists, and members whose
    // controls have been destroyed are left out.
    public virtual void InitializeGroup()
    {
        if (selectedMembers == null)
            selectedMembers = new List<IGroupMember>();
        for (int i = members.Count - 1; i >= 0; --i)
        {
            Object control = members[i] as Object;
            if (members[i] == null || (!ReferenceEquals(control, null) && control == null))
                members.RemoveAt(i);
        }
    }

    // Runs the one-time start-up on a script component (the routine needs one to run on); the
    // second and later calls start nothing.
    public void StartUp(MonoBehaviour host)
    {
        if (startDone || host == null)
            return;
        host.StartCoroutine(new GroupStartRoutine(this));
    }
}
