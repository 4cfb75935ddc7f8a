// The transitions of one control's state list, with the copying that keeps hand-edited ones apart.
public class StateTransitionSet
{
    public QuibTransition[] transitions;

    public StateTransitionSet() { transitions = new QuibTransition[0]; }
    public StateTransitionSet(QuibTransition[] list) { transitions = list; }

    public void CopyToOthers(int sourceIndex) { CopyToOthers(sourceIndex, false); }
    public void CopyToOthersForced(int sourceIndex) { CopyToOthers(sourceIndex, true); }

    public void CopyToOthers(int sourceIndex, bool force)
    {
        if (transitions == null || sourceIndex < 0 || sourceIndex >= transitions.Length)
            return;
        QuibTransition source = transitions[sourceIndex];
        if (source == null)
            return;
        if (!force && (source.kinds == null || source.kinds.Length == 0))
            return;
        for (int i = 0; i < transitions.Length; ++i)
            if (i != sourceIndex && transitions[i] != null && (force || !transitions[i].modified))
                transitions[i].CopyFrom(source);
    }

    public void MarkAllModified()
    {
        if (transitions == null)
            return;
        for (int i = 0; i < transitions.Length; ++i)
            if (transitions[i] != null)
                transitions[i].modified = true;
    }

    public string[] GetNames()
    {
        if (transitions == null)
            return null;
        string[] names = new string[transitions.Length];
        for (int i = 0; i < names.Length; ++i)
            names[i] = transitions[i] == null ? null : transitions[i].name;
        return names;
    }

    public void CopyTo(StateTransitionSet other) { CopyTo(other, false); }

    public void CopyTo(StateTransitionSet other, bool copyModified)
    {
        if (other == null || other.transitions == null || transitions == null)
            return;
        int count = System.Math.Min(transitions.Length, other.transitions.Length);
        for (int i = 0; i < count; ++i)
        {
            QuibTransition target = other.transitions[i];
            if (target == null || transitions[i] == null)
                continue;
            target.CopyFrom(transitions[i]);
            if (copyModified)
                target.modified = transitions[i].modified;
        }
    }

    public void CloneInto(StateTransitionSet other) { CloneInto(other, false); }

    public void CloneInto(StateTransitionSet other, bool copyModified)
    {
        if (other == null || other.transitions == null || transitions == null)
            return;
        other.transitions = new QuibTransition[transitions.Length];
        for (int i = 0; i < transitions.Length; ++i)
            other.transitions[i] = new QuibTransition(transitions[i] == null ? null : transitions[i].name);
        CopyTo(other, copyModified);
    }
}
