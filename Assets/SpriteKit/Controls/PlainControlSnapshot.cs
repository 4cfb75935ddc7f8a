// The edit-time watch of a plain control: its text and the text's depth offset, applied through
// the control when changed in the fields.
public class PlainControlSnapshot
{
    public string text;
    public float textDepthOffset;

    public virtual void Capture(PlainControlBase control)
    {
        text = control.text;
        textDepthOffset = control.textDepthOffset;
    }

    public virtual bool ApplyChanges(PlainControlBase control)
    {
        if (text != control.text)
        {
            control.Text = control.text;
            return true;
        }
        if (textDepthOffset == control.textDepthOffset)
            return false;
        if (control.textSprite != null)
            control.textSprite.offsetZ = control.textDepthOffset;
        return true;
    }

    // Where a control's own watch would correct its settings before they are compared.
    public virtual void Validate(PlainControlBase control) { }
}
