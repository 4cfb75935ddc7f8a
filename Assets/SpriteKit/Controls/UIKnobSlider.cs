// A value between 0 and 1 picked by dragging a knob along a bar. The bar is drawn as the fill
// bar is (its own sprite filled, a child empty part, layers on either side); a knob made at start
// follows the value, takes over a drag begun anywhere on the bar and reports the values dragged
// to. Each change calls a named method of a chosen script and tells the change listeners.
using System;
using CorvaEngine;

public class UIKnobSlider : FilledBarControl
{
    public MonoBehaviour invokeTarget;
    public string invokeMethod = "";
    [NonSerialized] public PlainStateSprite emptyPart;
    [NonSerialized] protected UISliderKnob knob;
    public StateSpriteAnim[] stateAnims = new StateSpriteAnim[] {
        new StateSpriteAnim(UIControlNames.kFilled), new StateSpriteAnim(UIControlNames.kEmpty), new StateSpriteAnim(UIControlNames.kKnobNormal),
        new StateSpriteAnim(UIControlNames.kKnobOver), new StateSpriteAnim(UIControlNames.kKnobActive) };
    public StateTransitionSet[] transitionSets = KnobTransitionSets();
    public SpriteRoot[] filledLayers = new SpriteRoot[0];
    public SpriteRoot[] emptyLayers = new SpriteRoot[0];
    public SpriteRoot[] knobLayers = new SpriteRoot[0];
    [NonSerialized] protected int[] filledLayerAnims;
    [NonSerialized] protected int[] emptyLayerAnims;
    public float value;
    public float defaultValue;
    public float knobInset;
    public Vector3 knobOffset = new Vector3(0f, 0f, -0.1f);
    public Vector2 knobSize = Vector2.zero;
    public Vector2 knobColliderScale = new Vector2(1f, 1f);
    public bool noEmptyPart;
    protected float insetFraction;
    protected float travelFraction;

    public const int kStateCount = 5, kFirstKnobState = 2;

    bool m_NaNLogged;
    bool m_Refilling;

    public static UIKnobSlider Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UIKnobSlider>(name, position, Quaternion.identity);
    }

    public static UIKnobSlider Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<UIKnobSlider>(name, position, rotation);
    }

    // Sets 2, 3 and 4 are the knob's normal, over and active sets of the push button; the bar's
    // own two states have none.
    static StateTransitionSet[] KnobTransitionSets()
    {
        StateTransitionSet[] button = ButtonStates.MakeTransitionSets();
        return new StateTransitionSet[] { null, null, button[0], button[1], button[2] };
    }

    public UISliderKnob Knob { get { return knob; } }
    public float InsetFraction { get { return insetFraction; } }
    public float TravelFraction { get { return travelFraction; } }

    // ---- the value ----

    public float Value
    {
        get { return value; }
        set
        {
            float v;
            if (!FillParts.Clamped(value, this, ref m_NaNLogged, out v))
                return;
            float old = this.value;
            this.value = v;
            if (v != old)
                ApplyValue();
        }
    }

    void ApplyValue()
    {
        if (knob == null)
            return;
        knob.MoveToValue(value);
        Report();
    }

    // The fill ends under the knob's centre; the method and the listeners hear of the change.
    void Report()
    {
        FillParts.Fill(this, emptyPart, filledLayers, emptyLayers, insetFraction + value * travelFraction);
        if (invokeTarget != null)
            invokeTarget.Invoke(invokeMethod, 0f);
        if (changeListeners != null)
            changeListeners(this);
    }

    // A drag event that leaves the knob where it was (held at an end) is no change to report.
    public void OnKnobMoved(UISliderKnob moved, float v)
    {
        if (v == value)
            return;
        value = v;
        if (knob != null)
            Report();
    }

    // The left end of the knob's travel, on the bar's horizontal centre line, by the anchor.
    public Vector3 ComputeKnobStart()
    {
        float w = width, h = height, i = knobInset;
        switch ((int)anchor)
        {
            case 0: return new Vector3(i, -0.5f * h, 0f);
            case 1: return new Vector3(-0.5f * w + i, -0.5f * h, 0f);
            case 2: return new Vector3(-w + i, -0.5f * h, 0f);
            case 3: return new Vector3(i, 0f, 0f);
            case 4: return new Vector3(-0.5f * w + i, 0f, 0f);
            case 5: return new Vector3(-w + i, 0f, 0f);
            case 6: return new Vector3(i, 0.5f * h, 0f);
            case 7: return new Vector3(-0.5f * w + i, 0.5f * h, 0f);
            case 8: return new Vector3(-w + i, 0.5f * h, 0f);
            case 9: return new Vector3(-0.5f * w + i, 0f, 0f);
            default: return Vector3.zero;
        }
    }

    // A press anywhere on the bar counts, whatever the fill has clipped away: the box covers the
    // whole bar, centred on its horizontal centre line.
    public override void FitColliderToSprite()
    {
        if (destroyed || quad == null || hidden || keepOwnCollider)
            return;
        BoxCollider box = collider as BoxCollider;
        if (box == null)
            return;
        Vector3 start = ComputeKnobStart();
        box.SetBox(new Vector3(width, height, 0.001f), new Vector3(start.x - knobInset + 0.5f * width, start.y, 0f), true);
    }

    // The share of the bar's width each inset takes, and that the travel takes.
    void ComputeFractions()
    {
        insetFraction = width != 0f && !float.IsNaN(width) ? knobInset / width : 0f;
        travelFraction = 1f - insetFraction * 2f;
    }

    // ---- the sprite's operations, the empty part and the knob following ----

    protected override SpriteRoot EmptyFollower { get { return emptyPart; } }
    protected override SpriteRoot KnobFollower { get { return knob; } }

    public override void SetSize(float w, float h)
    {
        base.SetSize(w, h);
        if (knob == null)
            return;
        ComputeFractions();
        knob.TravelStart = ComputeKnobStart();
        knob.TravelLength = w - 2f * knobInset;
        knob.MoveToValue(value);
        if (emptyPart != null)
            emptyPart.SetSize(w, h);
        // The fill's clip sizes the sprite again through here: it is drawn once per resize.
        if (m_Refilling)
            return;
        m_Refilling = true;
        FillParts.Fill(this, emptyPart, filledLayers, emptyLayers, insetFraction + value * travelFraction);
        m_Refilling = false;
    }

    // ---- the state tables ----

    public override StateSpriteAnim[] States { get { return stateAnims; } set { stateAnims = value; } }
    public override StateTransitionSet[] Transitions { get { return transitionSets; } set { transitionSets = value; } }

    public override StateTransitionSet GetTransitions(int index)
    {
        return index < kStateCount && index < transitionSets.Length ? transitionSets[index] : null;
    }

    public override void EditorTransitionHook(int stateIndex, IScriptSelectionGUI gui)
    {
        if (gui != null)
            invokeTarget = gui.SelectScriptMethod(invokeTarget, ref invokeMethod);
    }

    public override bool ControlEnabled
    {
        get { return controlEnabled; }
        set
        {
            controlEnabled = value;
            Start();
            if (knob != null)
                knob.ControlEnabled = value;
        }
    }

    public override IControlContainer Container
    {
        get { return container; }
        set
        {
            if (!ReferenceEquals(value, container))
            {
                FillParts.MoveChild(container, value, emptyPart);
                FillParts.MoveChild(container, value, knob);
            }
            base.Container = value;
        }
    }

    public override void SetInputListener(PointerInputDelegate listener)
    {
        base.SetInputListener(listener);
        if (knob != null)
            knob.SetInputListener(listener);
    }

    public override void AddInputListener(PointerInputDelegate listener)
    {
        base.AddInputListener(listener);
        if (knob != null)
            knob.AddInputListener(listener);
    }

    public override void RemoveInputListener(PointerInputDelegate listener)
    {
        base.RemoveInputListener(listener);
        if (knob != null)
            knob.RemoveInputListener(listener);
    }

    // ---- pointer input ----

    // A press anywhere on the bar puts the value there and hands the drag to the knob.
    public override void HandlePointer(ref POINTER_INFO pointer)
    {
        base.HandlePointer(ref pointer);
        if (knob == null || pointer.pointerEvent != PointerEvent.Down)
            return;
        Vector3 point;
        if (knob.TrackPoint(pointer.currentRay, out point))
            Value = knob.TravelLength > 0f ? (point.x - knob.TravelStart.x) / knob.TravelLength : 0f;
        if (UIManager.Exists)
            UIManager.Instance.ReplaceTarget(this, knob);
        knob.HandlePointer(ref pointer);
    }

    // ---- life cycle ----

    public override void Awake()
    {
        // Missing states act as empty: no animation, no transitions.
        string[] names = { UIControlNames.kFilled, UIControlNames.kEmpty, UIControlNames.kKnobNormal, UIControlNames.kKnobOver, UIControlNames.kKnobActive };
        if (stateAnims == null || stateAnims.Length < kStateCount)
        {
            Debug.LogError(UIControlNames.ArrayTooShort(name, "state animations (" + (stateAnims == null ? 0 : stateAnims.Length) + " of " + kStateCount + ")"));
            StateSpriteAnim[] padded = new StateSpriteAnim[kStateCount];
            for (int i = 0; i < kStateCount; ++i)
                padded[i] = stateAnims != null && i < stateAnims.Length && stateAnims[i] != null ? stateAnims[i] : new StateSpriteAnim(names[i]);
            stateAnims = padded;
        }
        if (transitionSets == null || transitionSets.Length < kStateCount)
        {
            StateTransitionSet[] padded = KnobTransitionSets();
            for (int i = 0; transitionSets != null && i < transitionSets.Length; ++i)
                padded[i] = transitionSets[i];
            transitionSets = padded;
        }
        if (filledLayers == null)
            filledLayers = new SpriteRoot[0];
        if (emptyLayers == null)
            emptyLayers = new SpriteRoot[0];
        if (knobLayers == null)
            knobLayers = new SpriteRoot[0];
        base.Awake();
        value = defaultValue;
    }

    public override void Start()
    {
        if (started)
            return;
        base.Start();
        FillParts.Destroy(emptyPart);
        FillParts.Destroy(knob);
        emptyPart = null;
        knob = null;
        stateLayers = new SpriteRoot[][] { filledLayers, emptyLayers };
        if (SpriteKitPlayMode.IsPlaying)
        {
            ComputeFractions();
            filledLayerAnims = FillParts.FindLayerAnims(filledLayers, UIControlNames.kFilled, gameObject.name);
            emptyLayerAnims = FillParts.FindLayerAnims(emptyLayers, UIControlNames.kEmpty, gameObject.name);
            if (collider == null)
                AddAutoCollider();
            knob = MakeKnob();
            if (!noEmptyPart)
                emptyPart = FillParts.MakeEmptyPart(this, stateAnims[1]);
            if (container != null)
            {
                container.AddChild(knob.gameObject);
                if (emptyPart != null)
                    container.AddChild(emptyPart.gameObject);
            }
            if (stateAnimations != null && stateAnimations.Length > 0)
                PlayStateAnim(0);
            // The default value is applied and reported once, even when it is 0.
            value = -1f;
            Value = defaultValue;
        }
        if (managed && hidden)
            Hide(true);
    }

    UISliderKnob MakeKnob()
    {
        GameObject holder = new GameObject(gameObject.name + UIControlNames.kKnobSuffix);
        holder.layer = gameObject.layer;
        holder.transform.parent = transform;
        holder.transform.localPosition = ComputeKnobStart();
        holder.transform.localRotation = Quaternion.identity;
        holder.transform.localScale = Vector3.one;
        holder.SetActive(false);
        UISliderKnob made = holder.AddComponent(typeof(UISliderKnob)) as UISliderKnob;
        made.plane = plane;
        made.persistent = persistent;
        made.bleedPixels = bleedPixels;
        bool batched = managed && manager != null;
        if (managed && manager == null)
            Debug.LogError(UIControlNames.NoBatcher(gameObject.name));
        if (batched)
        {
            made.managed = true;
            made.manager = manager;
        }
        // The knob's sets and its normal, over and active looks are the slider's.
        for (int k = 0; k < 3; ++k)
        {
            made.transitionSets[k] = transitionSets[kFirstKnobState + k] ?? new StateTransitionSet();
            made.stateAnims[k] = stateAnims[kFirstKnobState + k];
        }
        made.layers = knobLayers;
        foreach (SpriteRoot layer in knobLayers)
            if (layer != null)
                layer.transform.parent = holder.transform;
        holder.SetActive(true);
        made.SetOffset(knobOffset);
        if (batched)
        {
            made.SetDrawLayer(drawLayer + 1);
            made.SetControlState((int)PushButtonState.ACTIVE);
            made.SetControlState((int)PushButtonState.NORMAL);
        }
        else
        {
            IMeshedSpriteQuad own = made.quad as IMeshedSpriteQuad;
            Renderer mine = GetComponent(typeof(Renderer)) as Renderer;
            if (own != null && mine != null)
                own.Material = mine.sharedMaterial;
        }
        if (pixelPerfect)
            made.pixelPerfect = true;
        else
            made.SetSize(knobSize.x, knobSize.y);
        made.ignoreClipping = ignoreClipping;
        made.SetColor(color);
        made.ColliderScale = knobColliderScale;
        made.Slider = this;
        made.TravelStart = ComputeKnobStart();
        made.TravelLength = width - 2f * knobInset;
        made.SetInputListener(inputListeners);
        for (int k = 0; k < 3; ++k)
        {
            StateSpriteAnim look = stateAnims[kFirstKnobState + k];
            if (made.stateAnimations != null && k < made.stateAnimations.Length && look != null)
                made.stateAnimations[k].SetAnim(look.frames);
        }
        made.InitKnob();
        made.UseCamera(renderCamera);
        made.Hide(hidden);
        made.autoResize = autoResize;
        return made;
    }

    // ---- copying ----

    public override void CopyFrom(SpriteRoot s, int parts)
    {
        base.CopyFrom(s, parts);
        UIKnobSlider o = s as UIKnobSlider;
        if (o == null)
            return;
        if ((parts & ControlCopyParts.Listeners) != 0)
        {
            invokeTarget = o.invokeTarget;
            invokeMethod = o.invokeMethod;
        }
        if ((parts & ControlCopyParts.ReleaseFlag) != 0)
        {
            defaultValue = o.defaultValue;
            knobInset = o.knobInset;
            knobOffset = o.knobOffset;
            knobSize = o.knobSize;
            knobColliderScale = o.knobColliderScale;
        }
        if ((parts & ControlCopyParts.Visuals) != 0 && SpriteKitPlayMode.IsPlaying)
        {
            if (emptyPart != null && o.emptyPart != null)
                emptyPart.Copy(o.emptyPart);
            if (knob != null && o.knob != null)
                knob.CopyFromControl(o.knob);
            insetFraction = o.insetFraction;
            travelFraction = o.travelFraction;
        }
        if ((parts & ControlCopyParts.Status) != 0)
            Value = o.value;
    }
}
