// The base of UI controls that are not sprites themselves (a text-only button, a list item made of
// child pieces): a script component whose collider may follow its text.
using CorvaEngine;

public abstract class PlainControlBase : MonoBehaviour
{
    // The automatic collider also covers the text rectangle.
    public bool colliderIncludesText = true;

    // Fits the control's collider to its current size; the text calls it after every rebuild
    // when the control's collider follows the text.
    public virtual void FitColliderToSprite()
    {
    }
}
