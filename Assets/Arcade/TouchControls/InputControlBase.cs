// The base of every on-screen control: one two-axis value, each axis in -1..1 and 0 at rest, which
// the sessions read every frame; hiding and the pressed test are each control's own.
using CorvaEngine;

public class InputControlBase : MonoBehaviour
{
    public Vector2 value;

    public virtual void SetHidden(bool hide) { }

    public virtual bool IsPressed()
    {
        return false;
    }
}
