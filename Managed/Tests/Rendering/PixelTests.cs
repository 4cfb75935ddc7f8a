// Renderers, materials and lights driven from C# as the next frame shows them, read back from the
// headless GL device. The scene: the camera at (0, 0, -5) looking along +z over the 750 x 1334
// screen with its default background (49, 77, 121, 5 as bytes), one directional light without
// rotation (it shines along +z, so _WorldSpaceLightPos0.xyz, the direction towards the light, is
// (0, 0, -1)), ambient black, and a unit cube at the origin or a ground square at z = 3, both
// facing the camera with normal (0, 0, -1). The lit shader below gives
//   colour = _Color.rgb x (glstate_lightmodel_ambient.rgb + _LightColor0.rgb x max(0, N . L)),
//   alpha = _Color.a,
// and the forward loop hands the main light's colour times its intensity (1) as _LightColor0. On
// the faces towards the camera N . L = 1, so with ambient black a channel is _Color x light: 1 x 1
// is 255 after the clamp, 0 x anything is 0, exactly. The cube's front face spans about 128 pixels
// each way from the frame's centre (0.5 / (4.5 tan 30 degrees) of the half height), so the centre
// pixel is the cube's and a corner pixel is the background.
using System;
using System.Collections;
using CorvaEngine;

namespace CorvaTests.RenderingPixelTests
{
    public static class PixelTests
    {
        public const string kLitShader = @"Shader ""Tests/Lit"" {
    Properties { _Color (""Main Color"", Color) = (1, 1, 1, 1) }
    SubShader {
        Tags { ""RenderType"" = ""Opaque"" }
        Pass {
            Name ""FORWARDBASE""
            Tags { ""LightMode"" = ""ForwardBase"" }
            Cull Off
            Program ""vp"" {
                SubProgram ""gles "" {
                    Bind ""vertex"" Vertex
                    Bind ""normal"" Normal
""!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform mediump vec4 glstate_lightmodel_ambient;
uniform mediump vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying lowp vec3 light;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    mediump vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    light = glstate_lightmodel_ambient.rgb + _LightColor0.rgb * max(0.0, dot(normal, _WorldSpaceLightPos0.xyz));
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
varying lowp vec3 light;
void main()
{
    gl_FragColor = vec4(_Color.rgb * light, _Color.a);
}
#endif
""
                }
                SubProgram ""gles3 "" {
                    Bind ""vertex"" Vertex
                    Bind ""normal"" Normal
""!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in mediump vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform mediump vec4 glstate_lightmodel_ambient;
uniform mediump vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
out lowp vec3 light;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    mediump vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    light = glstate_lightmodel_ambient.rgb + _LightColor0.rgb * max(0.0, dot(normal, _WorldSpaceLightPos0.xyz));
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
in lowp vec3 light;
out lowp vec4 _glesFragColor;
void main()
{
    _glesFragColor = vec4(_Color.rgb * light, _Color.a);
}
#endif
""
                }
            }
        }
    }
    Fallback Off
}";

        const string kBackground = "49 77 121 5";

        // The scene's camera and light and what a test adds; Discard destroys them all, and runs
        // even when an assertion ends the test, so that nothing is left in the next test's frames.
        sealed class Stage
        {
            public Light light;
            readonly System.Collections.Generic.List<GameObject> m_Made = new System.Collections.Generic.List<GameObject>();

            public Stage()
            {
                GameObject camera = Made("Pixel camera");
                camera.transform.position = new Vector3(0, 0, -5);
                Assert.True(camera.AddComponent("Camera") != null, "the game object has a camera");
                light = Made("Pixel light").AddComponent("Light") as Light;
                Assert.True(light != null, "the game object has a light");
                Native.SetLightType(light, 1);
                light.color = new Color(1, 1, 1, 1);
                Color black = new Color(0, 0, 0, 1);
                Native.SetAmbientLight(ref black);
            }

            public GameObject Made(string name)
            {
                GameObject made = new GameObject(name);
                m_Made.Add(made);
                return made;
            }

            public Renderer Shown(string name, Mesh mesh, Color color)
            {
                GameObject owner = Made(name);
                MeshFilter filter = owner.AddComponent("MeshFilter") as MeshFilter;
                filter.sharedMesh = mesh;
                Renderer renderer = owner.AddComponent("MeshRenderer") as Renderer;
                Material material = Native.MakeMaterial(kLitShader);
                material.color = color;
                renderer.sharedMaterial = material;
                return renderer;
            }

            public void Discard()
            {
                foreach (GameObject made in m_Made)
                    CorvaEngine.Object.DestroyImmediate(made);
                m_Made.Clear();
            }
        }

        // Four vertices per face, each face with its own normal, so that every face is lit as flat.
        static Mesh Cube()
        {
            Vector3[] normals = { new Vector3(0, 0, -1), new Vector3(0, 0, 1), new Vector3(-1, 0, 0),
                                  new Vector3(1, 0, 0), new Vector3(0, -1, 0), new Vector3(0, 1, 0) };
            var vertices = new Vector3[24];
            var vertexNormals = new Vector3[24];
            var triangles = new int[36];
            for (int f = 0; f < 6; ++f)
            {
                Vector3 n = normals[f];
                // Two axes across the face.
                Vector3 u = n.x != 0 ? new Vector3(0, 1, 0) : new Vector3(1, 0, 0);
                Vector3 v = n.z != 0 ? new Vector3(0, 1, 0) : new Vector3(0, 0, 1);
                for (int c = 0; c < 4; ++c)
                {
                    float su = (c & 1) != 0 ? 0.5f : -0.5f, sv = (c & 2) != 0 ? 0.5f : -0.5f;
                    vertices[4 * f + c] = n * 0.5f + u * su + v * sv;
                    vertexNormals[4 * f + c] = n;
                }
                int[] quad = { 0, 1, 3, 0, 3, 2 };
                for (int i = 0; i < 6; ++i)
                    triangles[6 * f + i] = 4 * f + quad[i];
            }
            Mesh mesh = new Mesh();
            mesh.vertices = vertices;
            mesh.normals = vertexNormals;
            mesh.triangles = triangles;
            mesh.RecalculateBounds();
            return mesh;
        }

        // A 40 x 40 square at z = 3 facing the camera: it fills the whole frame behind the origin.
        static Mesh Ground()
        {
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(-20, -20, 3), new Vector3(20, -20, 3), new Vector3(-20, 20, 3), new Vector3(20, 20, 3) };
            Vector3 n = new Vector3(0, 0, -1);
            mesh.normals = new Vector3[] { n, n, n, n };
            mesh.triangles = new int[] { 0, 1, 3, 0, 3, 2 };
            mesh.RecalculateBounds();
            return mesh;
        }

        static string Pixel(int column, int row)
        {
            int width, height;
            byte[] pixels = Native.ReadLastFrame(out width, out height);
            Assert.True(pixels != null && width == 750 && height == 1334, "a 750 x 1334 frame was read back");
            int at = (row * width + column) * 4;
            return pixels[at] + " " + pixels[at + 1] + " " + pixels[at + 2] + " " + pixels[at + 3];
        }

        static string Centre() { return Pixel(375, 667); }

        [CorvaTest]
        public static IEnumerator DisablingTheRendererTakesTheCubeOutOfTheNextFrame()
        {
            Stage stage = new Stage();
            try
            {
                Renderer cube = stage.Shown("Switched cube", Cube(), new Color(1, 0, 0, 1));
                yield return 1;
                Assert.Equal("255 0 0 255", Centre(), "the red cube at the centre");
                Assert.Equal(kBackground, Pixel(10, 10), "the background at a corner");
                cube.enabled = false;
                yield return 1;
                Assert.Equal(kBackground, Centre(), "switched off: the background at the centre");
                cube.enabled = true;
                yield return 1;
                Assert.Equal("255 0 0 255", Centre(), "switched on again: the cube");
            }
            finally { stage.Discard(); }
        }

        // The renderer's own copy of a green material, turned red from C#.
        [CorvaTest]
        public static IEnumerator ACubeWhoseMaterialIsSetToRedIsRedAtItsCentre()
        {
            Stage stage = new Stage();
            try
            {
                Renderer cube = stage.Shown("Red cube", Cube(), new Color(0, 1, 0, 1));
                yield return 1;
                Assert.Equal("0 255 0 255", Centre(), "green before the script's colour");
                cube.material.color = new Color(1, 0, 0, 1);
                yield return 1;
                Assert.Equal("255 0 0 255", Centre(), "red: 1 x (0 + 1 x 1) clamped, 0 x 1, 0 x 1, alpha 1");
            }
            finally { stage.Discard(); }
        }

        // A white ground under the white light, then under the light set to (0, 0, 1).
        [CorvaTest]
        public static IEnumerator TheGroundUnderABlueLightIsBlueInTheNextFrame()
        {
            Stage stage = new Stage();
            try
            {
                stage.Shown("Ground", Ground(), new Color(1, 1, 1, 1));
                yield return 1;
                Assert.Equal("255 255 255 255", Centre(), "white under the white light");
                stage.light.color = new Color(0, 0, 1, 1);
                yield return 1;
                Assert.Equal("0 0 255 255", Centre(), "blue: 1 x 0, 1 x 0, 1 x 1, alpha 1");
                Assert.Equal("0 0 255 255", Pixel(10, 10), "everywhere on the ground");
            }
            finally { stage.Discard(); }
        }
    }
}
