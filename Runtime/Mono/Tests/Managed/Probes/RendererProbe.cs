// Mesh filter, skinned renderer and bundle-request calls, or the exception's type and message.
using System;

namespace CorvaEngine
{
    // Each member runs one call and answers its result, or the exception's type and message.
    public static class RendererProbe
    {
        static string Failure(Exception e) { return e.GetType().Name + ":" + e.Message; }

        public static Mesh NewMesh() { return new Mesh(); }
        public static Mesh FilterMesh(MeshFilter f) { return f.mesh; }
        public static Mesh FilterSharedMesh(MeshFilter f) { return f.sharedMesh; }
        public static void SetFilterSharedMesh(MeshFilter f, Mesh m) { f.sharedMesh = m; }
        public static string FilterFailure(MeshFilter f, string what)
        {
            try
            {
                switch (what)
                {
                    case "mesh": return f.mesh == null ? "null" : "mesh";
                    case "sharedMesh": return f.sharedMesh == null ? "null" : "mesh";
                    case "set_sharedMesh": f.sharedMesh = null; return "set";
                }
                throw new ArgumentException(what);
            }
            catch (NullReferenceException e) { return Failure(e); }
        }

        public static Transform[] Bones(SkinnedMeshRenderer r) { return r.bones; }
        public static void SetBones(SkinnedMeshRenderer r, Transform[] bones) { r.bones = bones; }
        public static Transform RootBone(SkinnedMeshRenderer r) { return r.rootBone; }
        public static void SetRootBone(SkinnedMeshRenderer r, Transform root) { r.rootBone = root; }
        public static Mesh SharedMesh(SkinnedMeshRenderer r) { return r.sharedMesh; }
        public static void SetSharedMesh(SkinnedMeshRenderer r, Mesh m) { r.sharedMesh = m; }
        public static int Quality(SkinnedMeshRenderer r, int set) { if (set != -100) r.quality = set; return r.quality; }
        public static bool UpdateWhenOffscreen(SkinnedMeshRenderer r, int set)
        {
            if (set >= 0) r.updateWhenOffscreen = set != 0;
            return r.updateWhenOffscreen;
        }
        // Centre then extents.
        public static float[] LocalBounds(SkinnedMeshRenderer r) { Bounds b = r.localBounds; return Floats(b); }
        public static void SetLocalBounds(SkinnedMeshRenderer r, float[] a)
        {
            Bounds b;
            b.m_Center = new Vector3(a[0], a[1], a[2]);
            b.m_Extents = new Vector3(a[3], a[4], a[5]);
            r.localBounds = b;
        }
        static float[] Floats(Bounds b)
        {
            return new float[] { b.m_Center.x, b.m_Center.y, b.m_Center.z, b.m_Extents.x, b.m_Extents.y, b.m_Extents.z };
        }
        public static float GetWeight(SkinnedMeshRenderer r, int index) { return r.GetBlendShapeWeight(index); }
        public static void SetWeight(SkinnedMeshRenderer r, int index, float value) { r.SetBlendShapeWeight(index, value); }
        public static string Bake(SkinnedMeshRenderer r, Mesh target)
        {
            try { r.BakeMesh(target); return "baked"; }
            catch (NullReferenceException e) { return Failure(e); }
        }
        // A call on a renderer whose native object is gone.
        public static string RendererFailure(SkinnedMeshRenderer r, string what)
        {
            try
            {
                switch (what)
                {
                    case "bones": return r.bones.Length.ToString();
                    case "set_bones": r.bones = null; return "set";
                    case "rootBone": return r.rootBone == null ? "null" : "bone";
                    case "set_rootBone": r.rootBone = null; return "set";
                    case "quality": return r.quality.ToString();
                    case "set_quality": r.quality = 1; return "set";
                    case "sharedMesh": return r.sharedMesh == null ? "null" : "mesh";
                    case "set_sharedMesh": r.sharedMesh = null; return "set";
                    case "updateWhenOffscreen": return r.updateWhenOffscreen.ToString();
                    case "set_updateWhenOffscreen": r.updateWhenOffscreen = true; return "set";
                    case "localBounds": return Floats(r.localBounds).Length.ToString();
                    case "set_localBounds": r.localBounds = new Bounds(); return "set";
                    case "GetBlendShapeWeight": return r.GetBlendShapeWeight(0).ToString();
                    case "SetBlendShapeWeight": r.SetBlendShapeWeight(0, 1); return "set";
                }
                throw new ArgumentException(what);
            }
            catch (NullReferenceException e) { return Failure(e); }
        }

        public static Object Bundle(AssetBundleCreateRequest request) { return request.assetBundle; }
        public static void DisableChecks(AssetBundleCreateRequest request) { request.DisableCompatibilityChecks(); }
    }
}
