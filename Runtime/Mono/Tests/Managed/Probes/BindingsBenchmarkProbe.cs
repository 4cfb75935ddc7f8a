// The loops of the script-bindings benchmark: a mesh's vertex and 32-bit colour channels read into
// new arrays and written from arrays kept here, new arrays of the channels' sizes alone and with
// the channels' bytes copied in by the runtime, and a renderer's shared material read, each a
// number of times per call so that the runtime's invoke is spread over them.
using System;

namespace CorvaEngine
{
    public static class BindingsBenchmarkProbe
    {
        static Mesh s_Mesh;
        static Vector3[] s_Vertices;
        static Color32[] s_Colors;
        static Renderer s_Renderer;

        // A new mesh of vertexCount vertices with both channels set; answers its vertex count.
        public static int MakeMesh(int vertexCount)
        {
            s_Vertices = new Vector3[vertexCount];
            s_Colors = new Color32[vertexCount];
            for (int i = 0; i < vertexCount; ++i)
            {
                s_Vertices[i] = new Vector3(i % 251, (i / 251) % 241, i * 0.001f);
                s_Colors[i] = new Color32((byte)i, (byte)(i >> 8), (byte)(i * 7), 255);
            }
            s_Mesh = new Mesh();
            s_Mesh.vertices = s_Vertices;
            s_Mesh.colors32 = s_Colors;
            return s_Mesh.vertexCount;
        }

        public static int ReadVertices(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
                sum += s_Mesh.vertices.Length;
            return sum;
        }

        // What a read costs before any byte is copied: the new array alone.
        public static int NewVertexArrays(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
                sum += new Vector3[s_Vertices.Length].Length;
            return sum;
        }

        public static int NewColor32Arrays(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
                sum += new Color32[s_Colors.Length].Length;
            return sum;
        }

        // What a read does outside the bindings: the runtime's new array (its allocation and
        // zeroing, and the collections they bring) with the same bytes copied into it by the
        // runtime's own array copy.
        public static int NewVertexArraysAndCopy(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
            {
                Vector3[] copy = new Vector3[s_Vertices.Length];
                Array.Copy(s_Vertices, copy, copy.Length);
                sum += copy.Length;
            }
            return sum;
        }

        public static int NewColor32ArraysAndCopy(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
            {
                Color32[] copy = new Color32[s_Colors.Length];
                Array.Copy(s_Colors, copy, copy.Length);
                sum += copy.Length;
            }
            return sum;
        }

        public static Mesh TheMesh() { return s_Mesh; }

        public static int WriteVertices(int count)
        {
            for (int i = 0; i < count; ++i)
                s_Mesh.vertices = s_Vertices;
            return count;
        }

        public static int ReadColors32(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
                sum += s_Mesh.colors32.Length;
            return sum;
        }

        public static int WriteColors32(int count)
        {
            for (int i = 0; i < count; ++i)
                s_Mesh.colors32 = s_Colors;
            return count;
        }

        // The renderer the material loop reads, given the material in its first slot.
        public static bool UseRenderer(Renderer renderer, Material material)
        {
            s_Renderer = renderer;
            renderer.sharedMaterial = material;
            return (object)renderer.sharedMaterial != null && renderer.sharedMaterial.GetInstanceID() == material.GetInstanceID();
        }

        // The reference alone is compared: the equality operator of engine objects would add a call.
        public static int ReadSharedMaterial(int count)
        {
            int found = 0;
            for (int i = 0; i < count; ++i)
                if ((object)s_Renderer.sharedMaterial != null)
                    ++found;
            return found;
        }
    }
}
