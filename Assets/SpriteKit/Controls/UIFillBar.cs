// A bar that shows a value between 0 and 1: the control's own sprite draws the filled part from
// the left, a child sprite made at start (the empty part) the rest, and layers follow either
// side. It takes no pointer input.
using System;
using CorvaEngine;

public class UIFillBar : FilledBarControl
{
    [NonSerialized] public PlainStateSprite emptyPart;
    public StateSpriteAnim[] stateAnims = new StateSpriteAnim[] { new StateSpriteAnim(UIControlNames.kFilled), new StateSpriteAnim(UIControlNames.kEmpty) };
    public SpriteRoot[] filledLayers = new SpriteRoot[0];
    public SpriteRoot[] emptyLayers = new SpriteRoot[0];
    [NonSerialized] protected int[] filledLayerAnims;
    [NonSerialized] protected int[] emptyLayerAnims;
    public float value;
    public bool noEmptyPart;

    bool m_NaNLogged;

    public static UIFillBar Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UIFillBar>(name, position, Quaternion.identity);
    }

    public static UIFillBar Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<UIFillBar>(name, position, rotation);
    }

    public float Value
    {
        get { return value; }
        set
        {
            float v;
            if (!FillParts.Clamped(value, this, ref m_NaNLogged, out v))
                return;
            this.value = v;
            UpdateFill();
        }
    }

    public void UpdateFill()
    {
        FillParts.Fill(this, emptyPart, filledLayers, emptyLayers, value);
    }

    // ---- the sprite's operations, the empty part following ----

    protected override SpriteRoot EmptyFollower { get { return emptyPart; } }

    public override void SetSize(float w, float h)
    {
        base.SetSize(w, h);
        if (emptyPart != null)
            emptyPart.SetSize(w, h);
    }

    // ---- the state tables: animations, no transitions ----

    public override StateSpriteAnim[] States { get { return stateAnims; } set { stateAnims = value; } }
    public override StateTransitionSet GetTransitions(int index) { return null; }
    public override StateTransitionSet[] Transitions { get { return null; } set { } }

    public override IControlContainer Container
    {
        get { return container; }
        set
        {
            if (!ReferenceEquals(value, container))
                FillParts.MoveChild(container, value, emptyPart);
            base.Container = value;
        }
    }

    public override void HandlePointer(ref POINTER_INFO pointer) { }

    // ---- life cycle ----

    public override void Awake()
    {
        if (stateAnims == null || stateAnims.Length < 2)
        {
            Debug.LogError(UIControlNames.ArrayTooShort(name, "state animations (" + (stateAnims == null ? 0 : stateAnims.Length) + " of 2)"));
            StateSpriteAnim[] padded = { new StateSpriteAnim(UIControlNames.kFilled), new StateSpriteAnim(UIControlNames.kEmpty) };
            for (int i = 0; stateAnims != null && i < stateAnims.Length; ++i)
                padded[i] = stateAnims[i];
            stateAnims = padded;
        }
        if (filledLayers == null)
            filledLayers = new SpriteRoot[0];
        if (emptyLayers == null)
            emptyLayers = new SpriteRoot[0];
        base.Awake();
    }

    public override void Start()
    {
        if (started)
            return;
        base.Start();
        FillParts.Destroy(emptyPart);
        emptyPart = null;
        stateLayers = new SpriteRoot[][] { filledLayers, emptyLayers };
        if (SpriteKitPlayMode.IsPlaying)
        {
            filledLayerAnims = FillParts.FindLayerAnims(filledLayers, UIControlNames.kFilled, gameObject.name);
            emptyLayerAnims = FillParts.FindLayerAnims(emptyLayers, UIControlNames.kEmpty, gameObject.name);
            if (!noEmptyPart)
                emptyPart = FillParts.MakeEmptyPart(this, stateAnims[1]);
            Value = value;
            if (stateAnimations != null && stateAnimations.Length > 0)
                PlayStateAnim(0);
        }
        if (managed && hidden)
            Hide(true);
    }

    // ---- copying ----

    public override void CopyFrom(SpriteRoot s, int parts)
    {
        base.CopyFrom(s, parts);
        UIFillBar b = s as UIFillBar;
        if (b != null && SpriteKitPlayMode.IsPlaying && (parts & ControlCopyParts.Visuals) != 0 && emptyPart != null && b.emptyPart != null)
            emptyPart.Copy(b.emptyPart);
    }
}
