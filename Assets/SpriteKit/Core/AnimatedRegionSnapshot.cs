// The edit-time snapshot of an animated region sprite: the pixel-region snapshot's settings and
// region, under the name the animated sprite's watch makes.
public class AnimatedRegionSnapshot : PixelRegionSnapshot
{
}
