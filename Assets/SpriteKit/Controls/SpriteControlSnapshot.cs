// The edit-time watch of a sprite control: the sprite's settings, and its text and the text's
// depth offset, applied through the control's operations when changed in the fields.
public class SpriteControlSnapshot : SpriteRootSnapshot
{
    public string text;
    public float textDepthOffset;

    public override void Capture(SpriteRoot sprite)
    {
        base.Capture(sprite);
        SpriteControlBase control = sprite as SpriteControlBase;
        if (control == null)
            return;
        text = control.text;
        textDepthOffset = control.textDepthOffset;
    }

    public override bool ApplyChanges(SpriteRoot sprite)
    {
        SpriteControlBase control = sprite as SpriteControlBase;
        if (control == null)
            return base.ApplyChanges(sprite);
        if (text != control.text)
        {
            control.Text = control.text;
            return true;
        }
        if (textDepthOffset == control.textDepthOffset)
            return base.ApplyChanges(sprite);
        if (control.textSprite != null)
            control.textSprite.offsetZ = control.textDepthOffset;
        return true;
    }
}
