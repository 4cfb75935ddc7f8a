// A plain control with a list of named states: a click moves to the next one, wrapping to the
// first; the last state is the disabled look, never reached by clicking. Entering a state plays
// its first transition and takes its label; a click may play a sound and call a named method.
using System;
using CorvaEngine;

public class UIPlainCyclingToggle : PlainControlBase
{
    public string[] stateNames = new string[] { UIControlNames.kToggleFirstState, UIControlNames.kDisabled };
    public StateTransitionSet[] transitionSets = new StateTransitionSet[] {
        new StateTransitionSet(new QuibTransition[] { new QuibTransition(UIControlNames.kToToggleFirstState) }),
        new StateTransitionSet(new QuibTransition[] { new QuibTransition(UIControlNames.kToDisabled) }) };
    [NonSerialized] protected QuibTransition currentTransition;
    public string[] stateLabels = ButtonStates.MakeLabels();
    public MonoBehaviour invokeTarget;
    public string invokeMethod = "";
    public AudioSource toggleSound;
    public int toggleState;
    public int defaultState;
    public int invokeOn = (int)PointerEvent.Click;
    public float invokeDelay;

    // The toggle's own bits of the copy mask.
    public const int kSoundPart = 0x2;
    public const int kDefaultStatePart = 0x80;

    string m_ShortArrays;

    public static UIPlainCyclingToggle Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UIPlainCyclingToggle>(name, position, Quaternion.identity);
    }

    public static UIPlainCyclingToggle Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<UIPlainCyclingToggle>(name, position, rotation);
    }

    public int ToggleState { get { return toggleState; } }
    public string StateName { get { return stateNames[toggleState]; } }

    int StateCount { get { return stateNames == null ? 0 : stateNames.Length; } }

    protected override string[] StateNameList { get { return stateNames; } }
    public override StateTransitionSet[] Transitions { get { return transitionSets; } set { transitionSets = value; } }

    public override StateTransitionSet GetTransitions(int index)
    {
        return index < transitionSets.Length ? transitionSets[index] : null;
    }

    // The labels may reach beyond the states (a new toggle has four labels for two states).
    public override string GetStateLabel(int index)
    {
        return ButtonStates.LabelOf(stateLabels, index, Math.Max(StateCount, stateLabels.Length), this);
    }

    public override void SetStateLabel(int index, string label)
    {
        ButtonStates.CheckState(index, Math.Max(StateCount, stateLabels.Length), this);
        if (index >= stateLabels.Length)
            PadArrays();
        stateLabels[index] = label;
        if (index == toggleState)
            ApplyStateLabel(index);
    }

    public override int EditorPreStateHook() { return 0; }

    // A name field for each state but the disabled one.
    public override int EditorPostStateHook(int stateIndex)
    {
        return stateIndex >= 0 && stateIndex < StateCount - 1 ? 28 : 0;
    }

    public override void EditorTransitionHook(int stateIndex, IScriptSelectionGUI gui)
    {
        if (gui != null)
            invokeTarget = gui.SelectScriptMethod(invokeTarget, ref invokeMethod);
    }

    // A text child made while playing is animated by every transition of every state.
    protected override void TextChildMade()
    {
        if (SpriteKitPlayMode.IsPlaying)
            ButtonStates.SetSubjects(transitionSets, null, textSprite);
    }

    // Enabling shows the state it had; disabling shows the disabled state and keeps the index.
    public override bool ControlEnabled
    {
        get { return controlEnabled; }
        set
        {
            controlEnabled = value;
            if (value)
                SetToggleState(toggleState);
            else
                ShowDisabledState();
        }
    }

    // ---- states ----

    // The state index wraps over the states but the last (the disabled look). A negative index,
    // or fewer than two states (no state to wrap over), is refused.
    public virtual void SetToggleState(int s)
    {
        int reachable = StateCount - 1;
        if (s < 0 || reachable < 1)
        {
            Debug.LogError(UIControlNames.BadToggleState(name, s, StateCount));
            return;
        }
        toggleState = s % reachable;
        ApplyStateLabel(toggleState);
        StartFirstTransition(toggleState);
    }

    public virtual void SetToggleState(string stateName)
    {
        if (stateNames == null)
            return;
        for (int i = 0; i < stateNames.Length; ++i)
            if (stateNames[i] == stateName)
            {
                SetToggleState(i);
                return;
            }
    }

    public int Advance()
    {
        SetToggleState(toggleState + 1);
        if (changeListeners != null)
            changeListeners(this);
        return toggleState;
    }

    public void ShowDisabledState()
    {
        int last = StateCount - 1;
        if (last < 0)
            return;
        ApplyStateLabel(last);
        StartFirstTransition(last);
    }

    void StartFirstTransition(int state)
    {
        if (currentTransition != null)
            currentTransition.Stop();
        StateTransitionSet set = transitionSets != null && state < transitionSets.Length ? transitionSets[state] : null;
        currentTransition = set != null && set.transitions != null && set.transitions.Length > 0 ? set.transitions[0] : null;
        if (currentTransition != null)
            currentTransition.Start();
    }

    // ---- pointer input ----

    public override void HandlePointer(ref POINTER_INFO pointer)
    {
        if (!TakesPointer(ref pointer))
            return;
        if (pointer.pointerEvent == PointerEvent.Click)
        {
            Advance();
            ButtonStates.PlayOnce(toggleSound);
        }
        if ((int)pointer.pointerEvent == invokeOn)
            ControlSupport.CallScript(invokeTarget, invokeMethod, invokeDelay);
        base.HandlePointer(ref pointer);
    }

    // ---- life cycle ----

    // Missing sets and labels of the states act as empty.
    string PadArrays()
    {
        StateSpriteAnim[] none = null;
        return ButtonStates.PadStates(ref none, ref transitionSets, ref stateLabels, null, StateCount);
    }

    public override void Awake()
    {
        m_ShortArrays = PadArrays();
        base.Awake();
        toggleState = defaultState;
    }

    public override void Start()
    {
        base.Start();
        if (m_ShortArrays != null)
        {
            Debug.LogError(UIControlNames.ArrayTooShort(name, m_ShortArrays));
            m_ShortArrays = null;
        }
        if (!SpriteKitPlayMode.IsPlaying)
            return;
        for (int s = 0; s < StateCount && s < transitionSets.Length; ++s)
        {
            StateTransitionSet set = transitionSets[s];
            QuibTransition first = set != null && set.transitions != null && set.transitions.Length > 0 ? set.transitions[0] : null;
            if (first == null)
                continue;
            first.MainSubject = gameObject;
            if (textSprite != null)
                first.AddSubject(textSprite.gameObject);
        }
        if (collider == null)
            AddAutoCollider();
    }

    // ---- copying ----

    // Status takes the other's state, not its current transition (see the push button).
    public override void CopyFrom(object source, int parts)
    {
        base.CopyFrom(source, parts);
        UIPlainCyclingToggle t = source as UIPlainCyclingToggle;
        if (t == null)
            return;
        if ((parts & kDefaultStatePart) != 0)
            defaultState = t.defaultState;
        if ((parts & ControlCopyParts.Status) != 0 && SpriteKitPlayMode.IsPlaying)
            SetToggleState(t.toggleState);
        ControlSupport.CopyScriptCall(parts, t.invokeTarget, t.invokeMethod, t.invokeOn, t.invokeDelay,
                                      ref invokeTarget, ref invokeMethod, ref invokeOn, ref invokeDelay);
        if ((parts & kSoundPart) != 0)
            toggleSound = t.toggleSound;
    }
}
