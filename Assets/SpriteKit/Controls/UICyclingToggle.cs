// The kit's cycling toggle: a sprite control with any number of states followed by its disabled
// state. Each click moves to the next state, wrapping to the first after the last ordinary one,
// and plays that state's animation and transition, shows its label, plays the toggle sound, calls
// a named method of a chosen script and tells the change listeners. Layer sprites follow the
// state and show the hover and the press. A change made while the toggle's object is inactive
// is told at once and shown when the toggle is enabled again (or, before its start, at start).
using System;
using CorvaEngine;

public class UICyclingToggle : SpriteControlBase
{
    public StateSpriteAnim[] stateAnims = new StateSpriteAnim[] {
        new StateSpriteAnim(UIControlNames.kToggleStatePrefix + "0"), new StateSpriteAnim(UIControlNames.kDisabled) };
    public string[] stateLabels = ButtonStates.MakeLabels();
    public StateTransitionSet[] transitionSets = new StateTransitionSet[] {
        new StateTransitionSet(new QuibTransition[] { new QuibTransition(UIControlNames.kToStatePrefix + UIControlNames.kToggleStatePrefix + "0") }),
        new StateTransitionSet(new QuibTransition[] { new QuibTransition(UIControlNames.kToDisabled) }) };
    [NonSerialized] protected QuibTransition currentTransition;
    public SpriteRoot[] layers = new SpriteRoot[0];
    public MonoBehaviour invokeTarget;
    public string invokeMethod = "";
    public AudioSource toggleSound;
    [NonSerialized] protected int[,] layerStateIndices;
    public int toggleState;
    protected bool pendingWhileInactive;
    public int defaultState;
    public int invokeOn = (int)PointerEvent.Click;
    public float invokeDelay;
    public bool noPointerFeedback;
    public int overColumn;
    public int activeColumn;
    protected int layerColumn;

    // The toggle's own bit of the copy mask.
    public const int kSoundPart = 0x2;

    string m_ShortArrays;

    public static UICyclingToggle Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UICyclingToggle>(name, position, Quaternion.identity);
    }

    public static UICyclingToggle Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<UICyclingToggle>(name, position, rotation);
    }

    public int ToggleState { get { return toggleState; } }
    public string StateName { get { return stateAnims[toggleState].name; } }

    int StateCount { get { return stateAnims == null ? 0 : stateAnims.Length; } }

    // ---- states ----

    public virtual void SetToggleState(string stateName)
    {
        SetToggleState(stateName, false);
    }

    // The first state, the disabled one included, whose animation has exactly that name.
    public virtual void SetToggleState(string stateName, bool suppressTransition)
    {
        for (int i = 0; i < StateCount; ++i)
            if (stateAnims[i] != null && stateAnims[i].name == stateName)
            {
                SetToggleState(i, suppressTransition);
                return;
            }
    }

    public virtual void SetToggleState(int s)
    {
        SetToggleState(s, false);
    }

    // The index wraps over the ordinary states (the disabled one is never the result). A negative
    // index, or a toggle without an ordinary state to wrap over, is refused and logged.
    public virtual void SetToggleState(int s, bool suppressTransition)
    {
        int reachable = StateCount - 1;
        if (s < 0 || reachable < 1)
        {
            Debug.LogError(UIControlNames.BadToggleState(name, s, StateCount));
            return;
        }
        toggleState = s % reachable;
        // Inactive, or not started yet: told now, shown at enable or at start.
        if (!gameObject.activeInHierarchy || !started)
        {
            pendingWhileInactive = true;
            if (changeListeners != null)
                changeListeners(this);
            return;
        }
        if (HasStateAnim(toggleState))
            PlayStateAnim(toggleState);
        ApplyStateLabel(toggleState);
        FitColliderToSprite();
        ApplyLayerColumn(toggleState);
        for (int i = 0; i < layers.Length; ++i)
        {
            SpriteRoot layer = layers[i];
            if (layer == null)
                continue;
            int index = LayerColumns.At(layerStateIndices, i, toggleState);
            if (index != -1)
            {
                layer.Hide(IsHidden());
                layer.PlayAnimByIndex(index);
            }
            else
                layer.Hide(true);
        }
        if (currentTransition != null)
            currentTransition.Stop();
        if (!suppressTransition)
        {
            currentTransition = FirstTransition(toggleState);
            if (currentTransition != null)
                currentTransition.Start();
        }
        if (changeListeners != null && !pendingWhileInactive)
            changeListeners(this);
    }

    public int Advance()
    {
        SetToggleState(toggleState + 1);
        return toggleState;
    }

    // The disabled look; the state index is kept, so enabling shows the state again.
    void ShowDisabledState()
    {
        int d = StateCount - 1;
        if (d < 0 || !started)
            return;
        if (HasStateAnim(d))
            PlayStateAnim(d);
        ApplyStateLabel(d);
        LayerColumns.SelectWhereAny(layers, layerStateIndices, d);
        if (currentTransition != null)
            currentTransition.Stop();
        currentTransition = FirstTransition(d);
        if (currentTransition != null)
            currentTransition.Start();
    }

    QuibTransition FirstTransition(int state)
    {
        StateTransitionSet set = transitionSets != null && state >= 0 && state < transitionSets.Length ? transitionSets[state] : null;
        return set != null && set.transitions != null && set.transitions.Length > 0 ? set.transitions[0] : null;
    }

    bool HasStateAnim(int state)
    {
        return stateAnimations != null && state >= 0 && state < stateAnimations.Length;
    }

    public void ApplyLayerColumn(int column)
    {
        LayerColumns.Apply(layers, layerStateIndices, ref layerColumn, column);
    }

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

    // ---- the state tables ----

    public override StateSpriteAnim[] States { get { return stateAnims; } set { stateAnims = value; } }
    public override StateTransitionSet[] Transitions { get { return transitionSets; } set { transitionSets = value; } }
    protected override bool TransitionSetsVaryInLength { get { return true; } }

    public override StateTransitionSet GetTransitions(int index)
    {
        return index < transitionSets.Length ? transitionSets[index] : null;
    }

    public override string GetStateLabel(int index)
    {
        return ButtonStates.LabelOf(stateLabels, index, stateLabels.Length, this);
    }

    public override void SetStateLabel(int index, string label)
    {
        ButtonStates.CheckState(index, stateLabels.Length, this);
        stateLabels[index] = label;
        if (index == toggleState)
            ApplyStateLabel(index);
    }

    public override StateSpriteAnim DefaultStateAnim
    {
        get { return defaultState >= 0 && defaultState < StateCount ? stateAnims[defaultState] : null; }
    }

    public override void InitUVRect()
    {
        StateSpriteAnim anim = DefaultStateAnim;
        if (anim != null && anim.frames != null && anim.frames.Length > 0 && anim.frames[0] != null)
            frame = anim.frames[0].ToSpriteFrame();
        uvRect = frame.texRect;
    }

    protected override void TextChildMade()
    {
        if (SpriteKitPlayMode.IsPlaying)
            ButtonStates.SetSubjects(transitionSets, null, textSprite);
    }

    // ---- editing ----

    // The editing tool's row above the state selector: adding a state before the disabled one,
    // and removing the selected one (InsertState, RemoveState).
    public override int EditorPreStateHook() { return 14; }

    // The selected state's name field; the disabled state's is read-only.
    public override int EditorPostStateHook(int stateIndex) { return 28; }

    public override void EditorTransitionHook(int stateIndex, IScriptSelectionGUI gui)
    {
        if (gui != null)
            invokeTarget = gui.SelectScriptMethod(invokeTarget, ref invokeMethod);
    }

    // A new ordinary state just before the disabled one, named by its index, with one new
    // transition and a label that keeps the text.
    public void InsertState()
    {
        int at = Math.Max(StateCount - 1, 0);
        string stateName = UIControlNames.kToggleStatePrefix + at.ToString(System.Globalization.CultureInfo.InvariantCulture);
        stateAnims = Inserted(stateAnims, at, new StateSpriteAnim(stateName));
        transitionSets = Inserted(transitionSets, at, new StateTransitionSet(new QuibTransition[] { new QuibTransition(UIControlNames.kToStatePrefix + stateName) }));
        stateLabels = Inserted(stateLabels, Math.Min(at, stateLabels.Length), UIControlNames.kKeepLabel);
    }

    // Removes an ordinary state (never the disabled one, never the last ordinary one); the
    // default state wraps over the states left.
    public void RemoveState(int index)
    {
        if (StateCount <= 2 || index < 0 || index >= StateCount - 1)
            return;
        stateAnims = Removed(stateAnims, index);
        if (index < transitionSets.Length)
            transitionSets = Removed(transitionSets, index);
        if (index < stateLabels.Length)
            stateLabels = Removed(stateLabels, index);
        defaultState %= StateCount;
    }

    static T[] Inserted<T>(T[] items, int at, T item)
    {
        T[] made = new T[items.Length + 1];
        Array.Copy(items, 0, made, 0, at);
        made[at] = item;
        Array.Copy(items, at, made, at + 1, items.Length - at);
        return made;
    }

    static T[] Removed<T>(T[] items, int at)
    {
        T[] made = new T[items.Length - 1];
        Array.Copy(items, 0, made, 0, at);
        Array.Copy(items, at + 1, made, at, items.Length - at - 1);
        return made;
    }

    // ---- life cycle ----

    public override void Awake()
    {
        StateSpriteAnim[] none = null;
        m_ShortArrays = ButtonStates.PadStates(ref none, ref transitionSets, ref stateLabels, null, StateCount);
        if (stateAnims == null)
            stateAnims = new StateSpriteAnim[0];
        if (layers == null)
            layers = new SpriteRoot[0];
        base.Awake();
        toggleState = defaultState;
        // A default state below 0 counts as 0; one beyond the ordinary states wraps over them.
        int reachable = StateCount - 1;
        if (defaultState < 0 || (reachable >= 1 && defaultState >= reachable))
        {
            Debug.LogError(UIControlNames.BadDefaultState(name, defaultState, StateCount));
            toggleState = defaultState < 0 ? 0 : defaultState % reachable;
        }
    }

    public override void Start()
    {
        if (started)
            return;
        base.Start();
        stateLayers = new SpriteRoot[][] { layers };
        if (m_ShortArrays != null)
        {
            Debug.LogError(UIControlNames.ArrayTooShort(name, m_ShortArrays));
            m_ShortArrays = null;
        }
        if (SpriteKitPlayMode.IsPlaying)
        {
            int count = StateCount;
            overColumn = count + 1;
            activeColumn = count + 2;
            FindLayerStates(count);
            if (collider == null)
                AddAutoCollider();
            SetToggleState(toggleState, true);
            pendingWhileInactive = false;
        }
        if (hideAtStart && hidden)
            Hide(true);
    }

    void FindLayerStates(int count)
    {
        string[] names = new string[count + 3];
        for (int i = 0; i < count; ++i)
            names[i] = stateAnims[i] == null ? null : stateAnims[i].name;
        names[overColumn] = UIControlNames.kOver;
        names[activeColumn] = UIControlNames.kActive;
        layerStateIndices = LayerColumns.Find(layers, names, gameObject.name);
        for (int i = 0; i < count; ++i)
        {
            QuibTransition t = FirstTransition(i);
            if (t == null)
                continue;
            t.MainSubject = gameObject;
            for (int j = 0; j < layers.Length; ++j)
                if (layers[j] != null && layerStateIndices[j, i] != -1)
                    t.AddSubject(layers[j].gameObject);
            if (textSprite != null)
                t.AddSubject(textSprite.gameObject);
        }
        for (int j = 0; j < layers.Length; ++j)
        {
            if (layers[j] == null)
                continue;
            int current = LayerColumns.At(layerStateIndices, j, toggleState);
            if (current != -1)
                layers[j].PlayAnimByIndex(current);
            else
                layers[j].Hide(true);
        }
        layerColumn = toggleState;
    }

    // A change made while inactive is shown now, without a second notification; before the
    // toggle has started, its start shows it.
    public override void OnEnable()
    {
        base.OnEnable();
        if (pendingWhileInactive && started)
        {
            SetToggleState(toggleState);
            pendingWhileInactive = false;
        }
    }

    // ---- pointer input ----

    public override void HandlePointer(ref POINTER_INFO pointer)
    {
        if (!TakesPointer(ref pointer))
            return;
        if ((int)pointer.pointerEvent == invokeOn)
        {
            Advance();
            ButtonStates.PlayOnce(toggleSound);
            ControlSupport.CallScript(invokeTarget, invokeMethod, invokeDelay);
        }
        int column = LayerColumns.ForEvent(ref pointer, collider, noPointerFeedback, overColumn, activeColumn, toggleState);
        if (column != -1)
            ApplyLayerColumn(column);
        base.HandlePointer(ref pointer);
    }

    // ---- copying ----

    // Status takes the other's state, not its current transition (see the push button).
    public override void CopyFrom(SpriteRoot s, int parts)
    {
        base.CopyFrom(s, parts);
        UICyclingToggle t = s as UICyclingToggle;
        if (t == null)
            return;
        if ((parts & ControlCopyParts.ReleaseFlag) != 0)
            defaultState = t.defaultState;
        if ((parts & ControlCopyParts.Status) != 0 && SpriteKitPlayMode.IsPlaying)
            SetToggleState(t.toggleState);
        ControlSupport.CopyScriptCall(parts, t.invokeTarget, t.invokeMethod, t.invokeOn, t.invokeDelay,
                                      ref invokeTarget, ref invokeMethod, ref invokeOn, ref invokeDelay);
        if ((parts & kSoundPart) != 0)
            toggleSound = t.toggleSound;
    }
}
