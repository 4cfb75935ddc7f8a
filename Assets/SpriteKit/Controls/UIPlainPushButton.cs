// A push button that is not a sprite: the four states, transitions, labels, sounds and the
// delayed call of the sprite push button, its look made by what its transitions animate (its
// text and the objects their animations name).
using System;
using CorvaEngine;

public class UIPlainPushButton : PlainControlBase
{
    public string[] stateNames = UIControlNames.ButtonStateNames();
    public StateTransitionSet[] transitionSets = ButtonStates.MakeTransitionSets();
    [NonSerialized] protected QuibTransition currentTransition;
    public string[] stateLabels = ButtonStates.MakeLabels();
    public MonoBehaviour invokeTarget;
    public string invokeMethod = "";
    public AudioSource overSound;
    public AudioSource clickSound;
    [NonSerialized] protected QuibTransition queuedTransition;
    public int controlState = (int)PlainButtonState.NORMAL;
    public int invokeOn = (int)PointerEvent.Click;
    public float invokeDelay;
    public bool repeatWhileHeld;
    public bool holdActiveUntilTransitionEnds;
    protected bool endNotifyPending;
    protected int queuedState;
    protected bool started;

    QuibTransition m_HeldTransition;
    TransitionCallback m_EndHandler;
    string m_ShortArrays;

    public static UIPlainPushButton Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UIPlainPushButton>(name, position, Quaternion.identity);
    }

    public static UIPlainPushButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<UIPlainPushButton>(name, position, rotation);
    }

    public int ControlState { get { return controlState; } }

    protected override string[] StateNameList { get { return stateNames; } }
    public override StateTransitionSet[] Transitions { get { return transitionSets; } set { transitionSets = value; } }

    public override StateTransitionSet GetTransitions(int index)
    {
        return index < transitionSets.Length ? transitionSets[index] : null;
    }

    public override string GetStateLabel(int index)
    {
        return ButtonStates.LabelOf(stateLabels, index, ButtonStates.kCount, this);
    }

    public override void SetStateLabel(int index, string label)
    {
        ButtonStates.CheckState(index, ButtonStates.kCount, this);
        StateSpriteAnim[] none = null;
        ButtonStates.PadStates(ref none, ref transitionSets, ref stateLabels, null, ButtonStates.kCount);
        stateLabels[index] = label;
        if (index == controlState)
            ApplyStateLabel(index);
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

    // Every write sets the state anew: normal when enabled, disabled when not.
    public override bool ControlEnabled
    {
        get { return controlEnabled; }
        set
        {
            controlEnabled = value;
            SetControlState(value ? (int)PlainButtonState.NORMAL : (int)PlainButtonState.DISABLED);
        }
    }

    // ---- life cycle ----

    public override void Awake()
    {
        StateSpriteAnim[] none = null;
        m_ShortArrays = ButtonStates.PadStates(ref none, ref transitionSets, ref stateLabels, null, ButtonStates.kCount);
        base.Awake();
    }

    public override void Start()
    {
        if (started)
            return;
        started = true;
        base.Start();
        if (m_ShortArrays != null)
        {
            Debug.LogError(UIControlNames.ArrayTooShort(name, m_ShortArrays));
            m_ShortArrays = null;
        }
        if (!SpriteKitPlayMode.IsPlaying)
            return;
        ButtonStates.SetSubjects(transitionSets, gameObject, textSprite);
        if (collider == null)
            AddAutoCollider();
    }

    public override void OnEnable()
    {
        if (!SpriteKitPlayMode.IsPlaying || !started)
            return;
        controlState = -1;
        SetControlState(controlEnabled ? (int)PlainButtonState.NORMAL : (int)PlainButtonState.DISABLED, true);
    }

    // As the sprite button: the end handler leaves first, so a button being disabled never
    // enters a queued change; the running transition ends.
    public override void OnDisable()
    {
        ButtonStates.Detach(ref m_HeldTransition, m_EndHandler, ref endNotifyPending);
        base.OnDisable();
        if (QuibAnimationPump.Exists && !shuttingDown)
            ButtonStates.EndRunning(currentTransition, ref holdActiveUntilTransitionEnds);
        currentTransition = null;
    }

    // ---- pointer input ----

    public override void HandlePointer(ref POINTER_INFO pointer)
    {
        if (!TakesPointer(ref pointer))
            return;
        bool hover;
        int next = ButtonStates.ForEvent(ref pointer, collider, controlState, out hover);
        if (next != ButtonStates.kNoChange)
            SetControlState(next);
        if (hover)
            ButtonStates.PlayOnce(overSound);
        base.HandlePointer(ref pointer);
        ButtonStates.Click(this, ref pointer, controlState, repeatWhileHeld, invokeOn, clickSound, invokeTarget, invokeMethod, invokeDelay, changeListeners);
    }

    // ---- states ----

    public virtual void SetControlState(int state)
    {
        SetControlState(state, false);
    }

    // A change waits for the press transition only while it still runs: an ended one is never
    // waited on, or the button would stay pressed.
    public virtual void SetControlState(int state, bool suppress)
    {
        if (state == controlState)
            return;
        if (holdActiveUntilTransitionEnds && ButtonStates.IsPressTransition(transitionSets, currentTransition) && currentTransition.IsRunning())
        {
            QueueStateChange(state, (int)PlainButtonState.ACTIVE, suppress);
            return;
        }
        EnterState(state, suppress);
    }

    void EnterState(int state, bool suppress)
    {
        int old = controlState;
        controlState = state;
        if (state >= 0 && state < ButtonStates.kCount)
            ApplyStateLabel(state);
        controlEnabled = state != (int)PlainButtonState.DISABLED;
        if (suppress)
            return;
        if (currentTransition != null)
            currentTransition.Stop();
        currentTransition = ButtonStates.Pick(transitionSets, state, old);
        if (currentTransition != null)
            currentTransition.Start();
    }

    // A change without transitions cannot wait: the press transition ends and the state is
    // entered at once.
    void QueueStateChange(int state, int from, bool suppress)
    {
        if (shuttingDown)
            return;
        queuedTransition = ButtonStates.Pick(transitionSets, state, from);
        queuedState = state;
        if (suppress)
        {
            ButtonStates.Detach(ref m_HeldTransition, m_EndHandler, ref endNotifyPending);
            currentTransition.End();
            queuedTransition = null;
            EnterState(state, true);
            return;
        }
        if (m_EndHandler == null)
            m_EndHandler = OnHeldTransitionEnded;
        ButtonStates.WaitOn(currentTransition, ref m_HeldTransition, m_EndHandler, ref endNotifyPending);
    }

    void OnHeldTransitionEnded(QuibTransition transition)
    {
        transition.RemoveEndDelegate(m_EndHandler);
        if (shuttingDown)
            return;
        currentTransition = null;
        queuedTransition = null;
        m_HeldTransition = null;
        endNotifyPending = false;
        SetControlState(queuedState);
    }

    // ---- copying ----

    // Status takes the other's state, not its current transition (see the sprite button).
    public override void CopyFrom(object source, int parts)
    {
        base.CopyFrom(source, parts);
        UIPlainPushButton b = source as UIPlainPushButton;
        if (b == null)
            return;
        if ((parts & ControlCopyParts.Status) != 0 && SpriteKitPlayMode.IsPlaying)
            SetControlState(b.controlState);
        ControlSupport.CopyScriptCall(parts, b.invokeTarget, b.invokeMethod, b.invokeOn, b.invokeDelay,
                                      ref invokeTarget, ref invokeMethod, ref invokeOn, ref invokeDelay);
        if ((parts & UIPushButton.kSoundsPart) != 0)
        {
            overSound = b.overSound;
            clickSound = b.clickSound;
        }
        if ((parts & ControlCopyParts.ReleaseFlag) != 0)
            repeatWhileHeld = b.repeatWhileHeld;
    }
}
