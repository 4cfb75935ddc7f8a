// Test calls of the camera topic: a camera's normalised viewport, and a new render texture of this
// size created on the device as its target (null for a dead camera).
using System;
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests
{
    public static partial class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetCameraViewport(Camera camera, float x, float y, float width, float height);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern RenderTexture SetCameraTargetTexture(Camera camera, int width, int height);
    }
}
