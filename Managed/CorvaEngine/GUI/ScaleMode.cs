// How GUI.DrawTexture fits an image into its rectangle.
namespace CorvaEngine
{
    public enum ScaleMode
    {
        // The whole image stretched over the rectangle.
        StretchToFill = 0,
        // The rectangle filled, the image cropped to its aspect.
        ScaleAndCrop = 1,
        // The whole image at its aspect, centred in the rectangle.
        ScaleToFit = 2,
    }
}
