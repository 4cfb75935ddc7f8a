// The edit-time snapshot of an animated region sprite: the base settings and its static region.
using CorvaEngine;

public class AnimatedRegionSnapshot : SpriteRootSnapshot
{
    public Vector2 regionCorner;
    public Vector2 regionSize;

    public override bool ApplyChanges(SpriteRoot sprite)
    {
        if (base.ApplyChanges(sprite))
            return true;
        AnimatedRegionSprite region = sprite as AnimatedRegionSprite;
        if (region == null)
            return false;
        if (region.regionCorner != regionCorner || region.regionSize != regionSize)
        {
            region.uvRectInitialized = false;
            return true;
        }
        return false;
    }

    public override void Capture(SpriteRoot sprite)
    {
        base.Capture(sprite);
        AnimatedRegionSprite region = sprite as AnimatedRegionSprite;
        if (region == null)
            return;
        regionCorner = region.regionCorner;
        regionSize = region.regionSize;
    }
}
