// The kit's radio button: a sprite control with a value and the display states selected,
// unselected and disabled, each with its animation, label and transitions (chosen by the state
// left). Buttons belong to a control group (by default that of their parent); selecting one
// deselects the others, and a click always selects. Layer sprites follow the state and show the
// hover and the press. A change made while the object is inactive shows when it is enabled.
using System;
using CorvaEngine;

public class UIRadioButton : SpriteControlBase, IGroupMember
{
    [NonSerialized] protected ControlGroup radioGroup;
    public StateSpriteAnim[] stateAnims = new StateSpriteAnim[] {
        new StateSpriteAnim(UIControlNames.kSelected), new StateSpriteAnim(UIControlNames.kUnselected), new StateSpriteAnim(UIControlNames.kDisabled) };
    public string[] stateLabels = RadioStates.MakeLabels();
    public StateTransitionSet[] transitionSets = RadioStates.MakeTransitionSets();
    [NonSerialized] protected QuibTransition currentTransition;
    public SpriteRoot[] layers = new SpriteRoot[0];
    public MonoBehaviour invokeTarget;
    public string invokeMethod = "";
    public AudioSource clickSound;
    [NonSerialized] protected int[,] layerStateIndices;
    public int radioState;
    protected int layerColumn;
    public bool selected;
    public bool groupByParent = true;
    public int groupId;
    public bool startSelected;
    protected bool pendingWhileInactive;
    public int invokeOn = (int)PointerEvent.Click;
    public float invokeDelay;
    public bool noPointerFeedback;

    // The layer columns after the three display states.
    public const int kOverColumn = 3, kActiveColumn = 4;
    // The button's own bit of the copy mask.
    public const int kSoundPart = 0x2;

    string m_ShortArrays;

    public static UIRadioButton Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UIRadioButton>(name, position, Quaternion.identity);
    }

    public static UIRadioButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<UIRadioButton>(name, position, rotation);
    }

    public ControlGroup Group { get { return radioGroup; } }
    public int RadioState { get { return radioState; } }

    // ---- the value and the group ----

    public virtual bool Value
    {
        get { return selected; }
        set { SetValue(value); }
    }

    public virtual void SetValue(bool value)
    {
        SetValue(value, false);
    }

    public virtual void SetValue(bool value, bool suppressTransition)
    {
        bool old = selected;
        selected = value;
        if (value)
            DeselectOthers();
        RefreshState(suppressTransition);
        if (old != value && changeListeners != null)
            changeListeners(this);
    }

    public void DeselectOthers()
    {
        RadioStates.DeselectOthers(radioGroup, this);
    }

    public void JoinGroup(int key)
    {
        radioGroup = RadioStates.Join(radioGroup, this, key);
        groupId = key;
        if (selected)
            DeselectOthers();
    }

    // The group of a game object's children, keyed by its transform; with none, the group of
    // `groupId`.
    public void SetGroup(GameObject parent)
    {
        JoinGroup(parent != null ? parent.transform.GetHashCode() : groupId);
    }

    // The group keyed by an object's own hash code; with none, the group of `groupId`.
    public void SetGroup(object key)
    {
        CorvaEngine.Object engineObject = key as CorvaEngine.Object;
        bool none = key == null || (!ReferenceEquals(engineObject, null) && engineObject == null);
        JoinGroup(none ? groupId : key.GetHashCode());
    }

    void LeaveGroup()
    {
        if (radioGroup != null)
            radioGroup.Remove(this);
        radioGroup = null;
    }

    // ---- the display state ----

    public virtual void RefreshState()
    {
        RefreshState(false);
    }

    public virtual void RefreshState(bool suppressTransition)
    {
        if (quad == null || !started)
            return;
        int old = radioState;
        radioState = RadioStates.Shown(controlEnabled, selected);
        if (!gameObject.activeInHierarchy)
        {
            pendingWhileInactive = true;
            return;
        }
        if (HasStateAnim(radioState))
            PlayStateAnim(radioState);
        ApplyStateLabel(radioState);
        FitColliderToSprite();
        ApplyLayerColumn(radioState);
        if (currentTransition != null && old != radioState)
            currentTransition.Stop();
        StartStateTransition(radioState, old);
        if (suppressTransition && currentTransition != null)
            currentTransition.End();
    }

    bool HasStateAnim(int state)
    {
        return stateAnimations != null && state >= 0 && state < stateAnimations.Length;
    }

    public void StartStateTransition(int newState, int oldState)
    {
        if (newState == oldState)
        {
            currentTransition = null;
            return;
        }
        currentTransition = RadioStates.Pick(transitionSets, newState, oldState);
        if (currentTransition != null)
            currentTransition.Start();
    }

    public void ShowDisabled()
    {
        if (!started)
            return;
        int d = stateAnims.Length - 1;
        if (HasStateAnim(d))
            PlayStateAnim(d);
        ApplyStateLabel(d);
        LayerColumns.SelectWhereAny(layers, layerStateIndices, d);
        if (currentTransition != null)
            currentTransition.Stop();
        StartStateTransition(RadioStates.kDisabled, radioState);
        radioState = RadioStates.kDisabled;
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
                RefreshState();
            else
                ShowDisabled();
        }
    }

    // ---- the state tables ----

    public override StateSpriteAnim[] States { get { return stateAnims; } set { stateAnims = value; } }
    public override StateTransitionSet[] Transitions { get { return transitionSets; } set { transitionSets = value; } }

    public override StateTransitionSet GetTransitions(int index)
    {
        return index < transitionSets.Length ? transitionSets[index] : null;
    }

    public override string GetStateLabel(int index)
    {
        return ButtonStates.LabelOf(stateLabels, index, RadioStates.kCount, this);
    }

    public override void SetStateLabel(int index, string label)
    {
        ButtonStates.CheckState(index, RadioStates.kCount, this);
        stateLabels[index] = label;
        if (index == radioState)
            ApplyStateLabel(index);
    }

    public override void EditorTransitionHook(int stateIndex, IScriptSelectionGUI gui)
    {
        if (gui != null)
            invokeTarget = gui.SelectScriptMethod(invokeTarget, ref invokeMethod);
    }

    public override StateSpriteAnim DefaultStateAnim
    {
        get
        {
            int state = selected ? RadioStates.kSelected : RadioStates.kUnselected;
            return stateAnims != null && state < stateAnims.Length ? stateAnims[state] : null;
        }
    }

    // The first frame of the look the button starts with: selected or unselected by
    // `startSelected`, the last state when it is disabled.
    public override void InitUVRect()
    {
        int state = !controlEnabled ? stateAnims.Length - 1 : startSelected ? RadioStates.kSelected : RadioStates.kUnselected;
        StateSpriteAnim anim = stateAnims != null && state >= 0 && state < stateAnims.Length ? stateAnims[state] : null;
        if (anim != null && anim.frames != null && anim.frames.Length > 0 && anim.frames[0] != null)
            frame = anim.frames[0].ToSpriteFrame();
        uvRect = frame.texRect;
    }

    protected override void TextChildMade()
    {
        if (SpriteKitPlayMode.IsPlaying)
            ButtonStates.SetSubjects(transitionSets, null, textSprite);
    }

    // ---- life cycle ----

    public override void Awake()
    {
        m_ShortArrays = ButtonStates.PadStates(ref stateAnims, ref transitionSets, ref stateLabels, RadioStates.StateNames(), RadioStates.kCount);
        if (layers == null)
            layers = new SpriteRoot[0];
        base.Awake();
        selected = startSelected;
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
        radioState = RadioStates.Shown(controlEnabled, selected);
        if (SpriteKitPlayMode.IsPlaying)
        {
            ButtonStates.SetSubjects(transitionSets, gameObject, textSprite);
            FindLayerStates();
            if (collider == null)
                AddAutoCollider();
            // The look is applied through the transition from the opposite state, ended at once.
            if (radioState != RadioStates.kDisabled)
                radioState = radioState == RadioStates.kSelected ? RadioStates.kUnselected : RadioStates.kSelected;
            SetValue(selected, true);
            Transform parent = transform.parent;
            if (groupByParent && parent != null)
                JoinGroup(parent.GetHashCode());
            else
                JoinGroup(groupId);
        }
        if (hideAtStart && hidden)
            Hide(true);
    }

    void FindLayerStates()
    {
        string[] names = { UIControlNames.kSelected, UIControlNames.kUnselected, UIControlNames.kDisabled, UIControlNames.kOver, UIControlNames.kActive };
        layerStateIndices = LayerColumns.Find(layers, names, gameObject.name);
        for (int j = 0; j < layers.Length; ++j)
        {
            if (layers[j] == null)
                continue;
            for (int k = 0; k < RadioStates.kCount; ++k)
                if (layerStateIndices[j, k] != -1)
                    LayerColumns.JoinSet(transitionSets[k], layers[j]);
            int current = LayerColumns.At(layerStateIndices, j, radioState);
            if (current != -1)
                layers[j].PlayAnimByIndex(current);
            else
                layers[j].Hide(true);
        }
        layerColumn = radioState;
    }

    public override void OnEnable()
    {
        base.OnEnable();
        if (pendingWhileInactive)
        {
            pendingWhileInactive = false;
            RefreshState();
        }
    }

    // A destroyed button leaves its group, whether the engine destroys it or its sprite is
    // deleted.
    public override void OnDestroy()
    {
        base.OnDestroy();
        LeaveGroup();
    }

    // ---- pointer input ----

    public override void HandlePointer(ref POINTER_INFO pointer)
    {
        if (!TakesPointer(ref pointer))
            return;
        if ((int)pointer.pointerEvent == invokeOn)
        {
            Value = true;
            ButtonStates.PlayOnce(clickSound);
            ControlSupport.CallScript(invokeTarget, invokeMethod, invokeDelay);
        }
        int column = LayerColumns.ForEvent(ref pointer, collider, noPointerFeedback, kOverColumn, kActiveColumn, radioState);
        if (column != -1)
            ApplyLayerColumn(column);
        base.HandlePointer(ref pointer);
    }

    // ---- copying ----

    // Status takes the other's value, not its current transition (see the push button); the
    // release flag joins the other's group, so that the copy is deselected with the others.
    public override void CopyFrom(SpriteRoot s, int parts)
    {
        base.CopyFrom(s, parts);
        UIRadioButton b = s as UIRadioButton;
        if (b == null)
            return;
        if ((parts & ControlCopyParts.Status) != 0)
        {
            radioState = b.radioState;
            if (SpriteKitPlayMode.IsPlaying)
                Value = b.Value;
        }
        if ((parts & ControlCopyParts.ReleaseFlag) != 0)
        {
            startSelected = b.startSelected;
            if (b.radioGroup != null)
                JoinGroup(b.radioGroup.key);
        }
        ControlSupport.CopyScriptCall(parts, b.invokeTarget, b.invokeMethod, b.invokeOn, b.invokeDelay,
                                      ref invokeTarget, ref invokeMethod, ref invokeOn, ref invokeDelay);
        if ((parts & kSoundPart) != 0)
            clickSound = b.clickSound;
    }
}
