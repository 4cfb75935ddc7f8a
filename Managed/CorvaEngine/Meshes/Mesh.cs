// A mesh made or changed from code: its vertex channels, sub-meshes and indices, bounds, skinning
// data, blend shapes and combining. Native code checks every array against the mesh; a refused
// one is logged and changes nothing.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class Mesh : Object
    {
        public Mesh() { Internal_Create(this); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_Create(Mesh mono);
        // Keeps the vertex channels, so that vertices of another length come back with them.
        public void Clear() { Clear(true); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Clear(bool keepVertexLayout);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Optimize();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void MarkDynamic();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void UploadMeshData(bool markNoLogerReadable);
        public extern bool isReadable { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool canAccess { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int vertexCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Vector3[] vertices { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern Vector3[] normals { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern Vector4[] tangents { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern Vector2[] uv { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern Vector2[] uv2 { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        // The second coordinate channel under the name scripts count from zero by.
        public Vector2[] uv1 { get { return uv2; } set { uv2 = value; } }
        public extern Color[] colors { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern Color32[] colors32 { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int[] triangles { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern int[] GetTriangles(int submesh);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetTriangles(int[] triangles, int submesh);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern int[] GetIndices(int submesh);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetIndices(int[] indices, int topology, int submesh);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern int GetTopology(int submesh);
        public extern int subMeshCount { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetTriangleStrip(int[] triangles, int submesh);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern int[] GetTriangleStrip(int submesh);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_get_bounds(out Bounds value);
        [MethodImpl(MethodImplOptions.InternalCall)] extern void INTERNAL_set_bounds(ref Bounds value);
        public Bounds bounds { get { Bounds b; INTERNAL_get_bounds(out b); return b; } set { INTERNAL_set_bounds(ref value); } }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void RecalculateBounds();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void RecalculateNormals();
        public extern BoneWeight[] boneWeights { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern Matrix4x4[] bindposes { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int blendShapeCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern string GetBlendShapeName(int index);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern int GetBlendShapeIndex(string blendShapeName);
        public void CombineMeshes(CombineInstance[] combine, bool mergeSubMeshes) { CombineMeshes(combine, mergeSubMeshes, true); }
        public void CombineMeshes(CombineInstance[] combine) { CombineMeshes(combine, true, true); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void CombineMeshes(CombineInstance[] combine, bool mergeSubMeshes, bool useMatrices);
    }
}
