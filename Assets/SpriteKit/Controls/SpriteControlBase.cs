// The base of every UI control drawn as a sprite: a state sprite with an optional text child whose
// rebuilds refit the control's collider and recompute its outer edges.
public abstract class SpriteControlBase : StateSpriteBase
{
    // The automatic collider also covers the text rectangle.
    public bool colliderIncludesText = true;

    // Fits the control's collider to its current size; the text calls it after every rebuild
    // when the control's collider follows the text.
    public virtual void FitColliderToSprite()
    {
    }

    // Recomputes the outer edges of the sprite, its text and its visible layers.
    public virtual void ComputeOuterEdges()
    {
    }
}
