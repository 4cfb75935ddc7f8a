// What the sprite and the plain push buttons share of their four states: the transitions into
// each state by the state left, the state a pointer event asks for, and what a click does.
using CorvaEngine;

public static class ButtonStates
{
    public const int kNormal = 0, kOver = 1, kActive = 2, kDisabled = 3, kCount = 4;
    // The state each of a state's transitions is entered from, by entry.
    static readonly int[][] kSources = { new[] { kOver, kActive, kDisabled }, new[] { kNormal, kActive }, new[] { kNormal, kOver }, new[] { kNormal, kOver, kActive } };
    static readonly string[] kFromNames = { UIControlNames.kFromNormal, UIControlNames.kFromOver, UIControlNames.kFromActive, UIControlNames.kFromDisabled };
    // What a state's "no change" is to a pointer event.
    public const int kNoChange = -2;

    // The four sets of a new button: each transition named by the state it leaves.
    public static StateTransitionSet[] MakeTransitionSets()
    {
        StateTransitionSet[] sets = new StateTransitionSet[kCount];
        for (int s = 0; s < kCount; ++s)
        {
            QuibTransition[] list = new QuibTransition[kSources[s].Length];
            for (int k = 0; k < list.Length; ++k)
                list[k] = new QuibTransition(kFromNames[kSources[s][k]]);
            sets[s] = new StateTransitionSet(list);
        }
        return sets;
    }

    public static string[] MakeLabels()
    {
        return new string[] { UIControlNames.kKeepLabel, UIControlNames.kKeepLabel, UIControlNames.kKeepLabel, UIControlNames.kKeepLabel };
    }

    // The entry of the entered state's set that leads from `from`; a state the row does not list
    // (the state itself, -1) takes entry 0.
    public static int EntryFrom(int state, int from)
    {
        if (state < 0 || state >= kCount)
            return 0;
        int[] row = kSources[state];
        for (int k = 0; k < row.Length; ++k)
            if (row[k] == from)
                return k;
        return 0;
    }

    // The transition into `state` from `from` among the sets; none where the sets, the set or
    // the entry is missing.
    public static QuibTransition Pick(StateTransitionSet[] sets, int state, int from)
    {
        if (sets == null || state < 0 || state >= sets.Length || sets[state] == null)
            return null;
        QuibTransition[] list = sets[state].transitions;
        int k = EntryFrom(state, from);
        return list != null && k < list.Length ? list[k] : null;
    }

    public static bool IsPressTransition(StateTransitionSet[] sets, QuibTransition t)
    {
        if (t == null || sets == null || kActive >= sets.Length || sets[kActive] == null || sets[kActive].transitions == null)
            return false;
        QuibTransition[] list = sets[kActive].transitions;
        return (list.Length > 0 && ReferenceEquals(list[0], t)) || (list.Length > 1 && ReferenceEquals(list[1], t));
    }

    // The state a pointer event asks for: pressed while down, over after a release by a pointer
    // that is not a finger still over the button, normal when it leaves; `hover` tells a hover.
    public static int ForEvent(ref POINTER_INFO pointer, Collider own, int current, out bool hover)
    {
        hover = false;
        switch (pointer.pointerEvent)
        {
            case PointerEvent.Down:
            case PointerEvent.DownMove:
                return kActive;
            case PointerEvent.Up:
            case PointerEvent.Click:
                return pointer.kind != PointerKind.Touch && own != null && pointer.lastHit.collider == own ? kOver : kNormal;
            case PointerEvent.Hover:
                if (current == kOver)
                    return kNoChange;
                hover = true;
                return kOver;
            case PointerEvent.HoverLeave:
            case PointerEvent.UpElsewhere:
                return kNormal;
            default:
                return kNoChange;
        }
    }

    // A sound played once on its own source with its own clip.
    public static void PlayOnce(AudioSource sound)
    {
        if (sound != null)
            sound.PlayOneShot(sound.clip);
    }

    // The click's sound (on the invoking event only), the scheduled method and the change
    // listeners, when the event counts as a click: every event while held down with
    // `repeatWhileHeld`, else the invoking event.
    public static void Click(IUIObject button, ref POINTER_INFO pointer, int state, bool repeatWhileHeld, int invokeOn, AudioSource clickSound,
                             MonoBehaviour invokeTarget, string invokeMethod, float invokeDelay, ValueChangedDelegate changeListeners)
    {
        bool counts = repeatWhileHeld ? state == kActive : (int)pointer.pointerEvent == invokeOn;
        if (!counts)
            return;
        if ((int)pointer.pointerEvent == invokeOn)
            PlayOnce(clickSound);
        ControlSupport.CallScript(invokeTarget, invokeMethod, invokeDelay);
        if (changeListeners != null)
            changeListeners(button);
    }

    // Missing states of a control's arrays act as empty: the arrays are lengthened to the
    // states, and the names of those that were short are returned (null when none was).
    public static string PadStates(ref StateSpriteAnim[] anims, ref StateTransitionSet[] sets, ref string[] labels, string[] animNames, int count)
    {
        string shortOnes = null;
        if (animNames != null && (anims == null || anims.Length < count))
        {
            shortOnes = Short(shortOnes, "state animations", anims == null ? 0 : anims.Length, count);
            StateSpriteAnim[] padded = new StateSpriteAnim[count];
            for (int i = 0; i < count; ++i)
                padded[i] = anims != null && i < anims.Length ? anims[i] : new StateSpriteAnim(animNames[i]);
            anims = padded;
        }
        if (sets == null || sets.Length < count)
        {
            shortOnes = Short(shortOnes, "transition sets", sets == null ? 0 : sets.Length, count);
            StateTransitionSet[] padded = new StateTransitionSet[count];
            for (int i = 0; i < count; ++i)
                padded[i] = sets != null && i < sets.Length && sets[i] != null ? sets[i] : new StateTransitionSet();
            sets = padded;
        }
        else
            for (int i = 0; i < sets.Length; ++i)
                if (sets[i] == null)
                    sets[i] = new StateTransitionSet();
        if (labels == null || labels.Length < count)
        {
            shortOnes = Short(shortOnes, "state labels", labels == null ? 0 : labels.Length, count);
            string[] padded = new string[count];
            for (int i = 0; i < count; ++i)
                padded[i] = labels != null && i < labels.Length ? labels[i] : UIControlNames.kKeepLabel;
            labels = padded;
        }
        return shortOnes;
    }

    static string Short(string so, string array, int length, int count)
    {
        string one = array + " (" + length + " of " + count + ")";
        return so == null ? one : so + ", " + one;
    }

    // The main subject of every transition of every set, and the text's object as a further one.
    public static void SetSubjects(StateTransitionSet[] sets, GameObject main, SpriteText text)
    {
        if (sets == null)
            return;
        for (int s = 0; s < sets.Length; ++s)
        {
            if (sets[s] == null || sets[s].transitions == null)
                continue;
            foreach (QuibTransition t in sets[s].transitions)
            {
                if (t == null)
                    continue;
                if (main != null)
                    t.MainSubject = main;
                if (text != null)
                    t.AddSubject(text.gameObject);
            }
        }
    }

    // ---- a change waiting on the press transition ----

    // The change waits for the end of the transition that runs (once: a later request only
    // replaces the queued state).
    public static void WaitOn(QuibTransition current, ref QuibTransition held, TransitionCallback handler, ref bool pending)
    {
        if (pending)
            return;
        held = current;
        current.AddEndDelegate(handler);
        pending = true;
    }

    // The end handler leaves the transition it waits on.
    public static void Detach(ref QuibTransition held, TransitionCallback handler, ref bool pending)
    {
        if (!pending)
            return;
        if (held != null)
            held.RemoveEndDelegate(handler);
        held = null;
        pending = false;
    }

    // A transition still running jumps to its end, with holding off meanwhile so that the end
    // enters no queued change.
    public static void EndRunning(QuibTransition current, ref bool hold)
    {
        if (current == null || !current.IsRunning())
            return;
        bool kept = hold;
        hold = false;
        current.End();
        hold = kept;
    }

    // ---- labels ----

    // A state index outside the control's states is the caller's error. The control's name is
    // read only then: reading it makes a new string, and labels are read at every state change.
    public static void CheckState(int index, int states, CorvaEngine.Object control)
    {
        if (index < 0 || index >= states)
            throw new System.IndexOutOfRangeException("The control \"" + control.name + "\" has no state " + index + " of " + states + ".");
    }

    // A state's label; a state the labels do not reach keeps the text.
    public static string LabelOf(string[] labels, int index, int states, CorvaEngine.Object control)
    {
        CheckState(index, states, control);
        return labels != null && index < labels.Length ? labels[index] : UIControlNames.kKeepLabel;
    }

    public static bool HasAnimations(QuibTransition t)
    {
        return t != null && t.animParams != null && t.animParams.Length > 0;
    }
}
