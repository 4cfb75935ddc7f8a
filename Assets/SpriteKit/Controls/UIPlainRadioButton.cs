// The radio button without a sprite of its own: its look is what its transitions animate and its
// text. A value and the display states selected, unselected and disabled; buttons of one control
// group deselect each other, a click always selects. A change made while the object is inactive
// shows when it is enabled again.
using System;
using CorvaEngine;

public class UIPlainRadioButton : PlainControlBase, IGroupMember
{
    [NonSerialized] protected ControlGroup radioGroup;
    public string[] stateNames = RadioStates.StateNames();
    public StateTransitionSet[] transitionSets = RadioStates.MakeTransitionSets();
    [NonSerialized] protected QuibTransition currentTransition;
    public string[] stateLabels = RadioStates.MakeLabels();
    public MonoBehaviour invokeTarget;
    public string invokeMethod = "";
    public AudioSource clickSound;
    public int radioState;
    public bool selected;
    public bool groupByParent = true;
    public int groupId;
    public bool startSelected;
    protected bool pendingWhileInactive;
    public int invokeOn = (int)PointerEvent.Click;
    public float invokeDelay;

    public const int kSoundPart = 0x2;

    string m_ShortArrays;

    public static UIPlainRadioButton Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UIPlainRadioButton>(name, position, Quaternion.identity);
    }

    public static UIPlainRadioButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<UIPlainRadioButton>(name, position, rotation);
    }

    public ControlGroup Group { get { return radioGroup; } }
    public int RadioState { get { return radioState; } }

    // ---- the value and the group ----

    public virtual bool Value
    {
        get { return selected; }
        set { SetValue(value); }
    }

    public void SetValue(bool value)
    {
        bool old = selected;
        selected = value;
        if (value)
            DeselectOthers();
        RefreshState();
        if (selected != old && changeListeners != null)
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

    // The group of an object's children; with none, the group of `groupId`.
    public void SetGroup(GameObject parent)
    {
        JoinGroup(parent != null ? parent.transform.GetHashCode() : groupId);
    }

    // ---- the display state ----

    public virtual void RefreshState()
    {
        int old = radioState;
        radioState = RadioStates.Shown(controlEnabled, selected);
        if (!gameObject.activeInHierarchy)
        {
            pendingWhileInactive = true;
            return;
        }
        ApplyStateLabel(radioState);
        if (currentTransition != null)
            currentTransition.Stop();
        StartStateTransition(radioState, old);
    }

    public void StartStateTransition(int newState, int oldState)
    {
        currentTransition = RadioStates.Pick(transitionSets, newState, oldState);
        if (currentTransition != null)
            currentTransition.Start();
    }

    public void ShowDisabled()
    {
        ApplyStateLabel(RadioStates.kDisabled);
        if (currentTransition != null)
            currentTransition.Stop();
        StartStateTransition(RadioStates.kDisabled, radioState);
        radioState = RadioStates.kDisabled;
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

    protected override string[] StateNameList { get { return stateNames; } }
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

    protected override void TextChildMade()
    {
        if (SpriteKitPlayMode.IsPlaying)
            ButtonStates.SetSubjects(transitionSets, null, textSprite);
    }

    // ---- life cycle ----

    public override void Awake()
    {
        StateSpriteAnim[] none = null;
        m_ShortArrays = ButtonStates.PadStates(ref none, ref transitionSets, ref stateLabels, null, RadioStates.kCount);
        base.Awake();
        selected = startSelected;
    }

    public override void Start()
    {
        base.Start();
        if (m_ShortArrays != null)
        {
            Debug.LogError(UIControlNames.ArrayTooShort(name, m_ShortArrays));
            m_ShortArrays = null;
        }
        radioState = RadioStates.Shown(controlEnabled, selected);
        if (SpriteKitPlayMode.IsPlaying)
        {
            ButtonStates.SetSubjects(transitionSets, gameObject, textSprite);
            if (collider == null)
                AddAutoCollider();
        }
        SetValue(selected);
        Transform parent = transform.parent;
        if (groupByParent && parent != null)
            JoinGroup(parent.GetHashCode());
        else
            JoinGroup(groupId);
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

    public override void OnDestroy()
    {
        base.OnDestroy();
        if (radioGroup != null)
            radioGroup.Remove(this);
        radioGroup = null;
    }

    // ---- pointer input ----

    public override void HandlePointer(ref POINTER_INFO pointer)
    {
        if (!TakesPointer(ref pointer))
            return;
        if ((int)pointer.pointerEvent == invokeOn)
        {
            SetValue(true);
            ButtonStates.PlayOnce(clickSound);
            ControlSupport.CallScript(invokeTarget, invokeMethod, invokeDelay);
        }
        base.HandlePointer(ref pointer);
    }

    // ---- copying ----

    // Status takes the other's value, not its current transition; the release flag joins the
    // other's group, so that the copy is deselected with the others.
    public override void CopyFrom(object source, int parts)
    {
        UIPlainRadioButton b = source as UIPlainRadioButton;
        if (b == null)
            return;
        base.CopyFrom(source, parts);
        if ((parts & ControlCopyParts.ReleaseFlag) != 0)
        {
            startSelected = b.startSelected;
            if (b.radioGroup != null)
                JoinGroup(b.radioGroup.key);
        }
        if ((parts & ControlCopyParts.Status) != 0 && SpriteKitPlayMode.IsPlaying)
            Value = b.Value;
        ControlSupport.CopyScriptCall(parts, b.invokeTarget, b.invokeMethod, b.invokeOn, b.invokeDelay,
                                      ref invokeTarget, ref invokeMethod, ref invokeOn, ref invokeDelay);
        if ((parts & kSoundPart) != 0)
            clickSound = b.clickSound;
    }
}
