// A list item of the menus that plays its press and release sounds at the camera and, on a tap,
// calls a method of its target by name after its delay. Drags go to the item's scroll list; a
// release counts as a tap only when the pointer moved less than the list's drag threshold.
using CorvaEngine;

public class MenuListItemButton : UIListItemButton
{
    public AudioClip pressSound;
    public AudioClip releaseSound;
    public MonoBehaviour target;
    public string methodName = "";
    public float delay;

    public override void Start()
    {
        base.Start();
        RemoveInputListener(OnPointer);
        AddInputListener(OnPointer);
    }

    // A release that moved too far is no click any more (the list's tap test made it a plain release).
    void OnPointer(ref POINTER_INFO pointer)
    {
        if (pointer.pointerEvent == PointerEvent.Click && !pointer.tapCandidate)
            return;
        MenuButtonInvoke.OnPointer(ref pointer, pressSound, releaseSound, target, methodName, delay);
    }
}
