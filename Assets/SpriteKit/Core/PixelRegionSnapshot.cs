// The edit-time snapshot of a pixel-region sprite: the base settings and its region, so that an
// edited region re-initialises the sprite.
using CorvaEngine;

public class PixelRegionSnapshot : SpriteRootSnapshot
{
    public Vector2 regionCorner;
    public Vector2 regionSize;

    public override bool ApplyChanges(SpriteRoot sprite)
    {
        if (base.ApplyChanges(sprite))
            return true;
        PixelRegionSprite region = sprite as PixelRegionSprite;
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
        PixelRegionSprite region = sprite as PixelRegionSprite;
        if (region == null)
            return;
        regionCorner = region.regionCorner;
        regionSize = region.regionSize;
    }
}
