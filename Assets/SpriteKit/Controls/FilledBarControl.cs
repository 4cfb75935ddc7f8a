// What the fill bar and the knob slider share as sprites: the parts that follow the control's own
// sprite (its empty part, and the slider's knob) take its clipping, hiding and colour, in that
// order after it; the first frame of the first state animation (the filled part) sets its region.
using CorvaEngine;

public abstract class FilledBarControl : SpriteControlBase
{
    // The following parts; either may be missing (not made yet, or destroyed).
    protected abstract SpriteRoot EmptyFollower { get; }
    protected virtual SpriteRoot KnobFollower { get { return null; } }

    public override bool Clipped
    {
        get { return clipped; }
        set
        {
            if (ignoreClipping)
                return;
            base.Clipped = value;
            SpriteRoot empty = EmptyFollower, knob = KnobFollower;
            if (empty != null)
                empty.Clipped = value;
            if (knob != null)
                knob.Clipped = value;
        }
    }

    public override void SetClippingRect(Rect3D r)
    {
        if (ignoreClipping)
            return;
        base.SetClippingRect(r);
        SpriteRoot empty = EmptyFollower, knob = KnobFollower;
        if (empty != null)
            empty.SetClippingRect(r);
        if (knob != null)
            knob.SetClippingRect(r);
    }

    public override void Unclip()
    {
        if (ignoreClipping)
            return;
        base.Unclip();
        SpriteRoot empty = EmptyFollower, knob = KnobFollower;
        if (empty != null)
            empty.Unclip();
        if (knob != null)
            knob.Unclip();
    }

    public override void Hide(bool tf)
    {
        base.Hide(tf);
        SpriteRoot empty = EmptyFollower, knob = KnobFollower;
        if (empty != null)
            empty.Hide(tf);
        if (knob != null)
            knob.Hide(tf);
    }

    public override void SetColor(Color c)
    {
        base.SetColor(c);
        SpriteRoot empty = EmptyFollower, knob = KnobFollower;
        if (empty != null)
            empty.SetColor(c);
        if (knob != null)
            knob.SetColor(c);
    }

    public override void InitUVRect()
    {
        StateSpriteAnim[] anims = States;
        StateSpriteAnim filled = anims != null && anims.Length > 0 ? anims[0] : null;
        if (filled != null && filled.frames != null && filled.frames.Length > 0 && filled.frames[0] != null)
            frame = filled.frames[0].ToSpriteFrame();
        uvRect = frame.texRect;
    }
}
