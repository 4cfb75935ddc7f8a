// What the sprite and the plain radio buttons share of their three display states: the
// transitions into each state by the state left, the state a value and the enabled flag show,
// and deselecting the other members of a group.
using CorvaEngine;

public static class RadioStates
{
    public const int kSelected = 0, kUnselected = 1, kDisabled = 2, kCount = 3;
    // The state each of a state's two transitions is entered from, by entry.
    static readonly int[][] kSources = { new[] { kUnselected, kDisabled }, new[] { kSelected, kDisabled }, new[] { kSelected, kUnselected } };
    static readonly string[] kFromNames = { UIControlNames.kFromSelected, UIControlNames.kFromUnselected, UIControlNames.kFromDisabled };

    public static string[] StateNames()
    {
        return new string[] { UIControlNames.kSelected, UIControlNames.kUnselected, UIControlNames.kDisabled };
    }

    public static StateTransitionSet[] MakeTransitionSets()
    {
        StateTransitionSet[] sets = new StateTransitionSet[kCount];
        for (int s = 0; s < kCount; ++s)
            sets[s] = new StateTransitionSet(new QuibTransition[] { new QuibTransition(kFromNames[kSources[s][0]]), new QuibTransition(kFromNames[kSources[s][1]]) });
        return sets;
    }

    public static string[] MakeLabels()
    {
        return new string[] { UIControlNames.kKeepLabel, UIControlNames.kKeepLabel, UIControlNames.kKeepLabel };
    }

    public static int Shown(bool enabled, bool selected)
    {
        return !enabled ? kDisabled : selected ? kSelected : kUnselected;
    }

    // The transition into `state` from `from`; a state the row does not list takes entry 0. None
    // where the sets, the set or the entry is missing.
    public static QuibTransition Pick(StateTransitionSet[] sets, int state, int from)
    {
        if (sets == null || state < 0 || state >= sets.Length || state >= kCount || sets[state] == null || sets[state].transitions == null)
            return null;
        int k = kSources[state][1] == from ? 1 : 0;
        QuibTransition[] list = sets[state].transitions;
        return k < list.Length ? list[k] : null;
    }

    // Every other member of the group is deselected through the group's own interface, so that
    // a group mixing kinds of radio buttons keeps one selected.
    public static void DeselectOthers(ControlGroup group, IGroupMember self)
    {
        if (group == null)
            return;
        IGroupMember[] members = group.members.ToArray();
        for (int i = 0; i < members.Length; ++i)
            if (members[i] != null && !ReferenceEquals(members[i], self))
                members[i].Value = false;
    }

    // The member leaves the group it is in (if any), and joins the group with the key.
    public static ControlGroup Join(ControlGroup current, IGroupMember member, int key)
    {
        if (current != null)
            current.Remove(member);
        ControlGroup group = ControlGroup.GetOrCreate(key);
        group.Add(member);
        return group;
    }
}
