// The kit's push button: a sprite control with the states normal, over, active (pressed) and
// disabled, each with its frame animation, its transitions (chosen by the state left), its label
// and the animations of the layer sprites that follow it. A click plays the click sound, calls a
// named method of a chosen script after a delay, and tells the change listeners; hovering plays
// the over sound. A change asked for while the press transition runs may wait for its end.
using System;
using CorvaEngine;

public class UIPushButton : SpriteControlBase
{
    public StateSpriteAnim[] stateAnims = new StateSpriteAnim[] {
        new StateSpriteAnim(UIControlNames.kNormal), new StateSpriteAnim(UIControlNames.kOver),
        new StateSpriteAnim(UIControlNames.kActive), new StateSpriteAnim(UIControlNames.kDisabled) };
    public StateTransitionSet[] transitionSets = ButtonStates.MakeTransitionSets();
    [NonSerialized] protected QuibTransition currentTransition;
    public string[] stateLabels = ButtonStates.MakeLabels();
    public SpriteRoot[] layers = new SpriteRoot[0];
    public MonoBehaviour invokeTarget;
    public string invokeMethod = "";
    public AudioSource overSound;
    public AudioSource clickSound;
    [NonSerialized] protected QuibTransition queuedTransition;
    [NonSerialized] protected int[,] layerStateIndices;
    public int controlState = (int)PushButtonState.NORMAL;
    public int invokeOn = (int)PointerEvent.Click;
    public float invokeDelay;
    public bool repeatWhileHeld;
    public bool holdActiveUntilTransitionEnds;
    protected bool endNotifyPending;
    protected int queuedState;

    // The transition the end handler waits on, and the handler, made once.
    QuibTransition m_HeldTransition;
    TransitionCallback m_EndHandler;
    string m_ShortArrays;

    public static UIPushButton Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UIPushButton>(name, position, Quaternion.identity);
    }

    public static UIPushButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<UIPushButton>(name, position, rotation);
    }

    public int ControlState { get { return controlState; } }

    public override StateSpriteAnim[] States { get { return stateAnims; } set { stateAnims = value; } }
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
        ButtonStates.PadStates(ref stateAnims, ref transitionSets, ref stateLabels, null, ButtonStates.kCount);
        stateLabels[index] = label;
        if (index == controlState)
            ApplyStateLabel(index);
    }

    public override void EditorTransitionHook(int stateIndex, IScriptSelectionGUI gui)
    {
        if (gui != null)
            invokeTarget = gui.SelectScriptMethod(invokeTarget, ref invokeMethod);
    }

    public override void InitUVRect()
    {
        StateSpriteAnim normal = stateAnims != null && stateAnims.Length > 0 ? stateAnims[0] : null;
        if (normal != null && normal.frames != null && normal.frames.Length > 0 && normal.frames[0] != null)
            frame = normal.frames[0].ToSpriteFrame();
        uvRect = frame.texRect;
    }

    // A text child made while playing is animated by every transition of every state.
    protected override void TextChildMade()
    {
        if (SpriteKitPlayMode.IsPlaying)
            ButtonStates.SetSubjects(transitionSets, null, textSprite);
    }

    // Enabling a disabled button makes it normal, never what it was before; disabling it makes it
    // disabled.
    public override bool ControlEnabled
    {
        get { return controlEnabled; }
        set
        {
            bool was = controlEnabled;
            controlEnabled = value;
            if (value && !was)
                SetControlState((int)PushButtonState.NORMAL);
            else if (!value)
                SetControlState((int)PushButtonState.DISABLED);
        }
    }

    // ---- life cycle ----

    public override void Awake()
    {
        m_ShortArrays = ButtonStates.PadStates(ref stateAnims, ref transitionSets, ref stateLabels, UIControlNames.ButtonStateNames(), ButtonStates.kCount);
        if (layers == null)
            layers = new SpriteRoot[0];
        base.Awake();
    }

    public override void Start()
    {
        if (started)
            return;
        base.Start();
        if (m_ShortArrays != null)
        {
            Debug.LogError(UIControlNames.ArrayTooShort(name, m_ShortArrays));
            m_ShortArrays = null;
        }
        if (!SpriteKitPlayMode.IsPlaying)
            return;
        stateLayers = new SpriteRoot[][] { layers };
        ButtonStates.SetSubjects(transitionSets, gameObject, textSprite);
        FindLayerStates();
        if (collider == null)
            AddAutoCollider();
        if (stateAnimations != null && controlState >= 0 && controlState < stateAnimations.Length)
            PlayStateAnim(controlState);
        if (hideAtStart && hidden)
            Hide(true);
    }

    // Each layer's animation for each state, by the state's name; a layer follows the
    // transitions of the states it has an animation for, and shows the current one.
    void FindLayerStates()
    {
        string[] names = UIControlNames.ButtonStateNames();
        layerStateIndices = new int[layers.Length, ButtonStates.kCount];
        for (int j = 0; j < layers.Length; ++j)
        {
            for (int k = 0; k < ButtonStates.kCount; ++k)
                layerStateIndices[j, k] = -1;
            SpriteRoot layer = layers[j];
            if (layer == null)
            {
                Debug.LogError(UIControlNames.EmptyLayer(gameObject.name, j));
                continue;
            }
            for (int k = 0; k < ButtonStates.kCount; ++k)
            {
                int index = layer.GetAnimIndex(names[k]);
                layerStateIndices[j, k] = index;
                if (index == -1 || transitionSets[k] == null || transitionSets[k].transitions == null)
                    continue;
                foreach (QuibTransition t in transitionSets[k].transitions)
                    if (t != null)
                        t.AddSubject(layer.gameObject);
            }
            int current = controlState >= 0 && controlState < ButtonStates.kCount ? layerStateIndices[j, controlState] : -1;
            if (current != -1)
                layer.PlayAnimByIndex(current);
            else
                layer.Hide(true);
        }
    }

    // Enabled again: the state is set anew without transitions, never skipped as unchanged.
    public override void OnEnable()
    {
        base.OnEnable();
        if (!SpriteKitPlayMode.IsPlaying || !started)
            return;
        controlState = -1;
        SetControlState(controlEnabled ? (int)PushButtonState.NORMAL : (int)PushButtonState.DISABLED, true);
    }

    // The end handler leaves the held transition before the animations are stopped, so that a
    // queued change is never entered by a button being disabled; the running transition ends.
    public override void OnDisable()
    {
        ButtonStates.Detach(ref m_HeldTransition, m_EndHandler, ref endNotifyPending);
        base.OnDisable();
        if (QuibAnimationPump.Exists && !destroyed)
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

    public virtual void SetControlState(int state, bool suppressTransition)
    {
        if (state == controlState)
            return;
        if (holdActiveUntilTransitionEnds && ButtonStates.IsPressTransition(transitionSets, currentTransition) && currentTransition.IsRunning())
        {
            QueueStateChange(state, (int)PushButtonState.ACTIVE, suppressTransition);
            return;
        }
        EnterState(state, suppressTransition);
    }

    void EnterState(int state, bool suppressTransition)
    {
        int old = controlState;
        controlState = state;
        bool known = state >= 0 && state < ButtonStates.kCount;
        if (stateAnimations != null && state >= 0 && state < stateAnimations.Length && stateAnimations[state] != null &&
            stateAnimations[state].GetFrameCount() > 0)
            PlayStateAnim(state);
        if (known)
            ApplyStateLabel(state);
        controlEnabled = state != (int)PushButtonState.DISABLED;
        FitColliderToSprite();
        for (int i = 0; i < layers.Length; ++i)
        {
            SpriteRoot layer = layers[i];
            if (layer == null)
                continue;
            int index = known && layerStateIndices != null && i < layerStateIndices.GetLength(0) ? layerStateIndices[i, state] : -1;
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
        currentTransition = ButtonStates.Pick(transitionSets, state, old);
        if (!ButtonStates.HasAnimations(currentTransition))
        {
            currentTransition = null;
            return;
        }
        currentTransition.Start();
        if (suppressTransition)
            currentTransition.End();
    }

    // A change asked for while the press transition runs waits for its end. A change without
    // transitions cannot wait: the press transition ends, and the state is entered at once with
    // its transition ended too, so that the button never stays pressed with nothing pending.
    void QueueStateChange(int state, int from, bool suppressTransition)
    {
        if (destroyed)
            return;
        queuedTransition = ButtonStates.Pick(transitionSets, state, from);
        queuedState = state;
        if (suppressTransition)
        {
            ButtonStates.Detach(ref m_HeldTransition, m_EndHandler, ref endNotifyPending);
            QuibTransition held = currentTransition;
            currentTransition = null;
            held.End();
            currentTransition = held;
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
        if (destroyed)
            return;
        currentTransition = null;
        queuedTransition = null;
        m_HeldTransition = null;
        endNotifyPending = false;
        SetControlState(queuedState);
    }

    // ---- copying ----

    // Status takes the other's state, not its current transition: sharing it would let this
    // button's next change stop the other's running transition.
    public override void CopyFrom(SpriteRoot s, int parts)
    {
        base.CopyFrom(s, parts);
        UIPushButton b = s as UIPushButton;
        if (b == null)
            return;
        if ((parts & ControlCopyParts.Status) != 0 && SpriteKitPlayMode.IsPlaying)
            SetControlState(b.controlState);
        ControlSupport.CopyScriptCall(parts, b.invokeTarget, b.invokeMethod, b.invokeOn, b.invokeDelay,
                                      ref invokeTarget, ref invokeMethod, ref invokeOn, ref invokeDelay);
        if ((parts & kSoundsPart) != 0)
        {
            overSound = b.overSound;
            clickSound = b.clickSound;
        }
        if ((parts & ControlCopyParts.ReleaseFlag) != 0)
            repeatWhileHeld = b.repeatWhileHeld;
    }

    // The button's own bit of the copy mask.
    public const int kSoundsPart = 0x2;
}
