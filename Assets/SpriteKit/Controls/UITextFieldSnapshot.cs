// The text field's edit-time watch: the control's settings and its margins and multi-line flag.
using CorvaEngine;

public class UITextFieldSnapshot : SpriteControlSnapshot
{
    public Vector2 margins;
    public bool multiline;

    public override void Capture(SpriteRoot sprite)
    {
        base.Capture(sprite);
        UITextField field = sprite as UITextField;
        if (field == null)
            return;
        margins = field.margins;
        multiline = field.multiline;
    }

    public override bool ApplyChanges(SpriteRoot sprite)
    {
        UITextField field = sprite as UITextField;
        if (field == null)
            return base.ApplyChanges(sprite);
        if (margins != field.margins || width != field.width || height != field.height)
        {
            field.SetMargins(field.margins);
            field.UpdateClippingRect();
            margins = field.margins;
        }
        if (multiline == field.multiline)
            return base.ApplyChanges(sprite);
        if (field.textSprite != null)
            field.textSprite.multiline = field.multiline;
        return true;
    }
}
