// Marks a script's OnRenderImage that takes a high-dynamic-range image to a low one; the host looks
// it up by name when the filter registers with the camera.
using System;

namespace CorvaEngine
{
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class ImageEffectTransformsToLDR : Attribute
    {
    }
}
