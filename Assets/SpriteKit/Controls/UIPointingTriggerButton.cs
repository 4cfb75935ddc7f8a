// A push button that presses the UI manager's code-driven pointing ray: for one frame when its
// event comes, or, while held, for as long as the button stays pressed.
using CorvaEngine;

public class UIPointingTriggerButton : UIPushButton
{
    public static new UIPointingTriggerButton Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UIPointingTriggerButton>(name, position, Quaternion.identity);
    }

    public static new UIPointingTriggerButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<UIPointingTriggerButton>(name, position, rotation);
    }

    public override void HandlePointer(ref POINTER_INFO pointer)
    {
        if (destroyed)
            return;
        if (controlEnabled && !IsHidden() && UIManager.Exists)
        {
            UIManager manager = UIManager.Instance;
            if (repeatWhileHeld)
                manager.PointingButtonState = HeldState(pointer.pointerEvent, controlState);
            else if ((int)pointer.pointerEvent == invokeOn)
                manager.PointingButtonState = 1;
        }
        base.HandlePointer(ref pointer);
    }

    // Held while the button was already pressed; a release of any kind lets go, so that a touch
    // ending on the button never leaves the ray pressed.
    static int HeldState(PointerEvent e, int stateBefore)
    {
        if (e == PointerEvent.Up || e == PointerEvent.Click || e == PointerEvent.UpElsewhere || e == PointerEvent.HoverLeave)
            return 0;
        return stateBefore == (int)PushButtonState.ACTIVE ? 2 : 0;
    }
}
