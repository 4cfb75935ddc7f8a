// The set-up the pixel-region and animated region sprites share: making one in the scene, the
// region's texture rectangle, and Configure's material and quad steps.
using CorvaEngine;

public static class RegionSprites
{
    public static T CreateInScene<T>(string name, Vector3 position, Quaternion rotation, bool rotate) where T : SpriteRoot
    {
        GameObject made = new GameObject(name);
        made.transform.position = position;
        if (rotate)
            made.transform.rotation = rotation;
        return (T)made.AddComponent(typeof(T));
    }

    // The region's corner goes through the base's texel-to-coordinate conversion (x / w,
    // (h - y - 1) / h), so that the rectangle starts on the edge of its texel and not up to a texel
    // beside it; both conversions are worked out in place, as this runs for every region change.
    public static Rect RegionRect(SpriteRoot sprite, Vector2 corner, Vector2 size)
    {
        float px = 0f, py = 0f, dx = 0f, dy = 0f;
        float tx = sprite.textureSize.x, ty = sprite.textureSize.y;
        if (tx != 0f && ty != 0f)
        {
            px = corner.x / tx;
            py = (ty - corner.y - 1f) / ty;
            dx = size.x / tx;
            dy = size.y / ty;
        }
        return new Rect(px, py, (px + dx) - px, (py + dy) - py);
    }

    // Configure's steps after the region is stored: the texture rectangle is computed again, the
    // material goes to an own quad, and the quad is set up.
    public static void Configure(SpriteRoot sprite, float w, float h, Material material)
    {
        sprite.width = w;
        sprite.height = h;
        sprite.uvRectInitialized = false;
        IMeshedSpriteQuad own = sprite.quad as IMeshedSpriteQuad;
        if (!sprite.managed && own != null)
            own.Material = material;
        sprite.InitQuad();
    }
}
