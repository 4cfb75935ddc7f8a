// The edit-time snapshot of a region sprite (pixel-region or animated): the base settings and its
// region, so that an edited region re-initialises the sprite.
using CorvaEngine;

public class PixelRegionSnapshot : SpriteRootSnapshot
{
    public Vector2 regionCorner;
    public Vector2 regionSize;

    public override bool ApplyChanges(SpriteRoot sprite)
    {
        if (base.ApplyChanges(sprite))
            return true;
        IPixelRegionSprite region = sprite as IPixelRegionSprite;
        if (region == null)
            return false;
        if (region.RegionCorner != regionCorner || region.RegionSize != regionSize)
        {
            sprite.uvRectInitialized = false;
            return true;
        }
        return false;
    }

    public override void Capture(SpriteRoot sprite)
    {
        base.Capture(sprite);
        IPixelRegionSprite region = sprite as IPixelRegionSprite;
        if (region == null)
            return;
        regionCorner = region.RegionCorner;
        regionSize = region.RegionSize;
    }
}
