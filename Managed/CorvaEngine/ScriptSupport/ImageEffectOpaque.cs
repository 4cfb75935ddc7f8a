// Marks a script's OnRenderImage that runs after the opaque geometry, before the transparent; the
// host looks it up by name when the filter registers with the camera.
using System;

namespace CorvaEngine
{
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class ImageEffectOpaque : Attribute
    {
    }
}
