// A list item that behaves as a plain push button under the pointer (pressed while held, over or
// normal after a release) and reports a click to its list instead of selecting itself; drags
// beyond the list's threshold still scroll the list.
using CorvaEngine;

public class UIListClickButton : UIListItemButton
{
    public static new UIListClickButton Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UIListClickButton>(name, position, Quaternion.identity);
    }

    public static new UIListClickButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<UIListClickButton>(name, position, rotation);
    }

    protected override void ApplyPointerEvent(ref POINTER_INFO pointer)
    {
        switch (pointer.pointerEvent)
        {
            case PointerEvent.Idle:
                if (pointer.isDown && list != null)
                    list.ScrollDragged(pointer);
                break;
            case PointerEvent.Down:
                SetControlState((int)PushButtonState.ACTIVE);
                break;
            case PointerEvent.Up:
            case PointerEvent.Click:
            case PointerEvent.UpElsewhere:
                if (list != null)
                {
                    if (pointer.pointerEvent == PointerEvent.Click)
                        list.DidClick(this);
                    list.PointerReleased();
                }
                bool over = pointer.kind != PointerKind.Touch && collider != null && pointer.lastHit.collider == collider;
                SetControlState(over ? (int)PushButtonState.OVER : (int)PushButtonState.NORMAL);
                break;
            case PointerEvent.Hover:
                Hover();
                break;
            case PointerEvent.HoverLeave:
                SetControlState((int)PushButtonState.NORMAL);
                break;
            case PointerEvent.DownMove:
                if (pointer.tapCandidate)
                    SetControlState((int)PushButtonState.ACTIVE);
                else
                {
                    SetControlState((int)PushButtonState.NORMAL);
                    if (list != null)
                        list.ScrollDragged(pointer);
                }
                break;
        }
    }
}
