// The rendering tests' native calls: materials over shaders made from text, what a material keeps
// for a texture property, a renderer's slot count, a skinned renderer's local bounds written and
// read by native code, and a mesh made unreadable as an imported one is; for frames read back, a
// light's type (1 directional), the scene's ambient colour and the default shader (the engine's
// error shader under the resource table's ID, as the player's resource file would bring it).
using System;
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests
{
    public static partial class Native
    {
        // A new shader parsed from the text and a new material on it, named after the shader.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Material MakeMaterial(string shaderText);
        // What the material keeps for the texture property; false when it keeps nothing for it.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool MaterialTextureScaleOffset(Material material, string property, out Vector2 scale, out Vector2 offset);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int RendererMaterialCount(Renderer renderer);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetRendererMaterialCount(Renderer renderer, int count);
        // Slot index set to the material's instance ID unchecked; the ID a slot holds (0 outside the slots).
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetRendererMaterial(Renderer renderer, int index, Material material);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int RendererMaterialID(Renderer renderer, int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void WriteSkinnedLocalBounds(SkinnedMeshRenderer renderer, ref Bounds bounds);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ReadSkinnedLocalBounds(SkinnedMeshRenderer renderer, out Bounds bounds);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetMeshReadable(Mesh mesh, bool readable);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetLightType(Light light, int type);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetAmbientLight(ref Color color);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Shader ProvideDefaultShader();
        // The draw calls and triangles the GL device counted for the frame it drew last.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void DeviceDrawCounts(out int calls, out int triangles);
    }
}
