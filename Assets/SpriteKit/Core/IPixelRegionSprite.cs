// What the two region sprites share: the static region in texels that their snapshots watch.
using CorvaEngine;

public interface IPixelRegionSprite
{
    Vector2 RegionCorner { get; }
    Vector2 RegionSize { get; }
}
