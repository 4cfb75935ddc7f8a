// A renderer that deforms its mesh by bones and blend shapes. Its local bounds come back exactly as
// native code wrote them into a zeroed record.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class SkinnedMeshRenderer : Renderer
    {
        public extern Transform[] bones { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern Transform rootBone { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int quality { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern Mesh sharedMesh { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool updateWhenOffscreen { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public Bounds localBounds
        {
            get { Bounds b = new Bounds(); INTERNAL_get_localBounds(out b); return b; }
            set { INTERNAL_set_localBounds(ref value); }
        }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_localBounds(out Bounds value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_localBounds(ref Bounds value);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void BakeMesh(Mesh mesh);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern float GetBlendShapeWeight(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetBlendShapeWeight(int index, float value);
        // Normals are always skinned here; the property stays for scripts that set it.
        public bool skinNormals { get { return true; } set { } }
    }
}
