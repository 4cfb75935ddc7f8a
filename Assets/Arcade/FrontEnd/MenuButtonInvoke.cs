// What the menus' buttons and list items do with a pointer: the press sound at the press; at a
// tap, the release sound and the target's method by name after the delay.
using CorvaEngine;

public static class MenuButtonInvoke
{
    public static void OnPointer(ref POINTER_INFO pointer, AudioClip pressSound, AudioClip releaseSound,
                                 MonoBehaviour target, string methodName, float delay)
    {
        if (pointer.pointerEvent == PointerEvent.Down)
        {
            GameUtils.PlaySoundAtCamera(pressSound);
            return;
        }
        if (pointer.pointerEvent != PointerEvent.Click)
            return;
        GameUtils.PlaySoundAtCamera(releaseSound);
        if (target != null && !string.IsNullOrEmpty(methodName))
            target.Invoke(methodName, delay);
    }
}
