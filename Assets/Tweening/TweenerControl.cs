// Acting on launched tweens. Only what the component itself needs is here so far: resuming an
// object's tweens (the done message of the pre-face turn) and counting them.
using CorvaEngine;

public partial class Tweener
{
    // Every tween component of the object enabled again; the enable handler resumes each.
    public static void Unsuspend(GameObject target)
    {
        foreach (Component component in target.GetComponents(typeof(Tweener)))
            ((Tweener)component).enabled = true;
    }

    public static int Count(GameObject target)
    {
        return target.GetComponents(typeof(Tweener)).Length;
    }
}
