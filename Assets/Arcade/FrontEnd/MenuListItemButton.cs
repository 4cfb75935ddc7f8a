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

    void OnPointer(ref POINTER_INFO pointer)
    {
        if (pointer.pointerEvent == PointerEvent.Down)
        {
            GameUtils.PlaySoundAtCamera(pressSound);
            return;
        }
        if (pointer.pointerEvent != PointerEvent.Click || !pointer.tapCandidate)
            return;
        GameUtils.PlaySoundAtCamera(releaseSound);
        if (target != null && !string.IsNullOrEmpty(methodName))
            target.Invoke(methodName, delay);
    }
}
