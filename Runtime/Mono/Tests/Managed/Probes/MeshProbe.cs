// Mesh calls by name, their results as text.
using System;

namespace CorvaEngine
{
    public static class MeshProbe
    {
        public static Mesh Make() { return new Mesh(); }

        static string Floats(float[] values)
        {
            string r = "";
            foreach (float f in values) r += (r.Length == 0 ? "" : " ") + f.ToString("R");
            return r;
        }

        static string Ints(int[] values)
        {
            string r = values.Length + ":";
            foreach (int i in values) r += " " + i;
            return r;
        }

        static Vector3[] V3(float[] f)
        {
            if (f == null) return null;
            Vector3[] v = new Vector3[f.Length / 3];
            for (int i = 0; i < v.Length; ++i) { v[i].x = f[3 * i]; v[i].y = f[3 * i + 1]; v[i].z = f[3 * i + 2]; }
            return v;
        }

        // A channel as text: the element count, then every component in order.
        public static string Get(Mesh m, string what)
        {
            try
            {
                switch (what)
                {
                    case "vertices": { Vector3[] a = m.vertices; string r = a.Length + ":"; foreach (Vector3 v in a) r += " " + v.x + "," + v.y + "," + v.z; return r; }
                    case "normals": { Vector3[] a = m.normals; string r = a.Length + ":"; foreach (Vector3 v in a) r += " " + v.x + "," + v.y + "," + v.z; return r; }
                    case "tangents": { Vector4[] a = m.tangents; string r = a.Length + ":"; foreach (Vector4 v in a) r += " " + v.x + "," + v.y + "," + v.z + "," + v.w; return r; }
                    case "uv": { Vector2[] a = m.uv; string r = a.Length + ":"; foreach (Vector2 v in a) r += " " + v.x + "," + v.y; return r; }
                    case "uv2": { Vector2[] a = m.uv2; string r = a.Length + ":"; foreach (Vector2 v in a) r += " " + v.x + "," + v.y; return r; }
                    case "colors": { Color[] a = m.colors; string r = a.Length + ":"; foreach (Color c in a) r += " " + c.r.ToString("R") + "," + c.g.ToString("R") + "," + c.b.ToString("R") + "," + c.a.ToString("R"); return r; }
                    case "colors32": { Color32[] a = m.colors32; string r = a.Length + ":"; foreach (Color32 c in a) r += " " + c.r + "," + c.g + "," + c.b + "," + c.a; return r; }
                    case "triangles": return Ints(m.triangles);
                    case "boneWeights": { BoneWeight[] a = m.boneWeights; string r = a.Length + ":"; foreach (BoneWeight w in a) r += " " + w.weight0 + "," + w.weight1 + "," + w.weight2 + "," + w.weight3 + "/" + w.boneIndex0 + "," + w.boneIndex1 + "," + w.boneIndex2 + "," + w.boneIndex3; return r; }
                    case "bindposes": { Matrix4x4[] a = m.bindposes; string r = a.Length + ":"; foreach (Matrix4x4 x in a) r += " " + x.m00 + "," + x.m10 + "," + x.m03 + "," + x.m13 + "," + x.m23; return r; }
                    case "bounds": { Bounds b = m.bounds; return b.m_Center.x + "," + b.m_Center.y + "," + b.m_Center.z + "/" + b.m_Extents.x + "," + b.m_Extents.y + "," + b.m_Extents.z; }
                    case "state": return m.vertexCount + " " + m.subMeshCount + " " + m.isReadable + " " + m.canAccess + " " + m.blendShapeCount;
                }
                return "unknown";
            }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
        }

        // A setter by name with the floats grouped by the element's size; a null array stays null.
        public static string Set(Mesh m, string what, float[] f)
        {
            try
            {
                switch (what)
                {
                    case "vertices": m.vertices = V3(f); break;
                    case "normals": m.normals = V3(f); break;
                    case "tangents":
                    {
                        Vector4[] v = f == null ? null : new Vector4[f.Length / 4];
                        for (int i = 0; v != null && i < v.Length; ++i) { v[i].x = f[4 * i]; v[i].y = f[4 * i + 1]; v[i].z = f[4 * i + 2]; v[i].w = f[4 * i + 3]; }
                        m.tangents = v; break;
                    }
                    case "uv": case "uv2":
                    {
                        Vector2[] v = f == null ? null : new Vector2[f.Length / 2];
                        for (int i = 0; v != null && i < v.Length; ++i) { v[i].x = f[2 * i]; v[i].y = f[2 * i + 1]; }
                        if (what == "uv") m.uv = v; else m.uv2 = v;
                        break;
                    }
                    case "colors":
                    {
                        Color[] v = f == null ? null : new Color[f.Length / 4];
                        for (int i = 0; v != null && i < v.Length; ++i) { v[i].r = f[4 * i]; v[i].g = f[4 * i + 1]; v[i].b = f[4 * i + 2]; v[i].a = f[4 * i + 3]; }
                        m.colors = v; break;
                    }
                    case "colors32":
                    {
                        Color32[] v = f == null ? null : new Color32[f.Length / 4];
                        for (int i = 0; v != null && i < v.Length; ++i) { v[i].r = (byte)f[4 * i]; v[i].g = (byte)f[4 * i + 1]; v[i].b = (byte)f[4 * i + 2]; v[i].a = (byte)f[4 * i + 3]; }
                        m.colors32 = v; break;
                    }
                    case "boneWeights":
                    {
                        BoneWeight[] v = f == null ? null : new BoneWeight[f.Length / 8];
                        for (int i = 0; v != null && i < v.Length; ++i)
                        {
                            v[i].weight0 = f[8 * i]; v[i].weight1 = f[8 * i + 1]; v[i].weight2 = f[8 * i + 2]; v[i].weight3 = f[8 * i + 3];
                            v[i].boneIndex0 = (int)f[8 * i + 4]; v[i].boneIndex1 = (int)f[8 * i + 5]; v[i].boneIndex2 = (int)f[8 * i + 6]; v[i].boneIndex3 = (int)f[8 * i + 7];
                        }
                        m.boneWeights = v; break;
                    }
                    case "bindposes":
                    {
                        // Translations only: (x, y, z) per matrix, identity otherwise.
                        Matrix4x4[] v = f == null ? null : new Matrix4x4[f.Length / 3];
                        for (int i = 0; v != null && i < v.Length; ++i)
                        {
                            v[i].m00 = 1; v[i].m11 = 1; v[i].m22 = 1; v[i].m33 = 1;
                            v[i].m03 = f[3 * i]; v[i].m13 = f[3 * i + 1]; v[i].m23 = f[3 * i + 2];
                        }
                        m.bindposes = v; break;
                    }
                    case "bounds":
                    {
                        Bounds b; b.m_Center.x = f[0]; b.m_Center.y = f[1]; b.m_Center.z = f[2];
                        b.m_Extents.x = f[3]; b.m_Extents.y = f[4]; b.m_Extents.z = f[5];
                        m.bounds = b; break;
                    }
                    default: return "unknown";
                }
                return "set";
            }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
        }

        // The index and submesh members by name.
        public static string Indices(Mesh m, string what, int[] values, int a, int b)
        {
            try
            {
                switch (what)
                {
                    case "set_triangles": m.triangles = values; return "set";
                    case "GetTriangles": return Ints(m.GetTriangles(a));
                    case "SetTriangles": m.SetTriangles(values, a); return "set";
                    case "GetIndices": return Ints(m.GetIndices(a));
                    case "SetIndices": m.SetIndices(values, a, b); return "set";
                    case "GetTopology": return m.GetTopology(a).ToString();
                    case "set_subMeshCount": m.subMeshCount = a; return m.subMeshCount.ToString();
                    case "SetTriangleStrip": m.SetTriangleStrip(values, a); return "set";
                    case "GetTriangleStrip": return Ints(m.GetTriangleStrip(a));
                    case "RecalculateBounds": m.RecalculateBounds(); return "done";
                    case "RecalculateNormals": m.RecalculateNormals(); return "done";
                    case "Clear": m.Clear(a != 0); return "done";
                    case "Optimize": m.Optimize(); return "done";
                    case "MarkDynamic": m.MarkDynamic(); return "done";
                    case "UploadMeshData": m.UploadMeshData(a != 0); return "done";
                    case "GetBlendShapeName": return m.GetBlendShapeName(a);
                }
                return "unknown";
            }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
        }

        public static int BlendShapeIndex(Mesh m, string name) { return m.GetBlendShapeIndex(name); }

        // Each source translated by (dx, 0, 0) for its position in the list.
        public static string Combine(Mesh target, Mesh[] sources, int[] submeshes, bool merge, bool useMatrices)
        {
            try
            {
                CombineInstance[] c = new CombineInstance[sources.Length];
                for (int i = 0; i < c.Length; ++i)
                {
                    c[i].meshInstanceID = (object)sources[i] == null ? 0 : sources[i].GetInstanceID();
                    c[i].subMeshIndex = submeshes[i];
                    c[i].transform.m00 = 1; c[i].transform.m11 = 1; c[i].transform.m22 = 1; c[i].transform.m33 = 1;
                    c[i].transform.m03 = 10 * i;
                }
                target.CombineMeshes(c, merge, useMatrices);
                return "done";
            }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
        }
    }
}
