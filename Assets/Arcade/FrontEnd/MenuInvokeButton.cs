// A menu's push button that plays its press and release sounds at the camera and calls a method of
// its target by name, after its delay, when it is released over itself.
using CorvaEngine;

public class MenuInvokeButton : UIPushButton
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
        MenuButtonInvoke.OnPointer(ref pointer, pressSound, releaseSound, target, methodName, delay);
    }
}
