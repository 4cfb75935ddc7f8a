// What the kit's tests share: the sprites' shader (unlit, alpha-blended, the texture's texel times
// the vertex colour; point sampling comes from the texture's filter mode), a stage that destroys
// what a test made even when an assertion ends it, cameras looking along +z, textures of solid
// cells, and closeness checks.
using System;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitTests
{
    public static class SpriteHarness
    {
        // The kit's test shaders: position, vertex colour and texture coordinates through, the
        // fragment's colour one expression of a uniform (GLES 2 and GLES 3 spellings).
        public static string TestShader(string name, string properties, string blend, string uniform, string gles2, string gles3)
        {
            return kShaderShape.Replace("{name}", name).Replace("{properties}", properties).Replace("{blend}", blend)
                .Replace("{uniform}", uniform).Replace("{gles2}", gles2).Replace("{gles3}", gles3);
        }

        const string kShaderShape = @"Shader ""Tests/{name}"" {
    Properties { _MainTex (""Sprite Texture"", 2D) = ""white"" { }{properties} }
    SubShader {
        Tags { ""Queue"" = ""Transparent"" ""RenderType"" = ""Transparent"" }
        Pass {
            Lighting Off Cull Off ZWrite Off Fog { Mode Off }
            Blend {blend}
            Program ""vp"" {
                SubProgram ""gles "" {
                    Bind ""vertex"" Vertex
                    Bind ""color"" Color
                    Bind ""texcoord"" TexCoord0
                    SetTexture 0 [_MainTex] 2D 0
""!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 colour;
varying highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform {uniform};
varying lowp vec4 colour;
varying highp vec2 uv;
void main()
{
    gl_FragColor = {gles2};
}
#endif
""
                }
                SubProgram ""gles3 "" {
                    Bind ""vertex"" Vertex
                    Bind ""color"" Color
                    Bind ""texcoord"" TexCoord0
                    SetTexture 0 [_MainTex] 2D 0
""!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 colour;
out highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform {uniform};
in lowp vec4 colour;
in highp vec2 uv;
out lowp vec4 _glesFragColor;
void main()
{
    _glesFragColor = {gles3};
}
#endif
""
                }
            }
        }
    }
    Fallback Off
}";

        public static readonly string kSpriteShader = TestShader("Sprite", "", "SrcAlpha OneMinusSrcAlpha", "sampler2D _MainTex",
                                                                 "texture2D(_MainTex, uv) * colour", "texture(_MainTex, uv) * colour");

        public const int kPointFilter = 0;
        public const int kClampWrap = 1;

        public static Material SpriteMaterial(Texture texture)
        {
            Material material = Native.MakeMaterial(kSpriteShader);
            Assert.True(material != null, "the sprite shader parses");
            material.mainTexture = texture;
            return material;
        }

        // A texture of this size in one colour, without mipmaps, point-sampled.
        public static Texture2D SolidTexture(int width, int height, Color color)
        {
            Texture2D texture = new Texture2D(width, height, TextureFormat.RGBA32, false);
            Color[] texels = new Color[width * height];
            for (int i = 0; i < texels.Length; ++i)
                texels[i] = color;
            texture.SetPixels(texels);
            texture.Apply();
            texture.filterMode = kPointFilter;
            texture.wrapMode = kClampWrap;
            return texture;
        }

        public static void Near(float expected, float actual, string what)
        {
            Assert.Near(expected, actual, 1e-4, what);
        }

        public static void Near(Vector2 expected, Vector2 actual, string what)
        {
            Assert.Near(expected.x, actual.x, 1e-4, what + " x");
            Assert.Near(expected.y, actual.y, 1e-4, what + " y");
        }

        public static void Near(Vector3 expected, Vector3 actual, string what)
        {
            Near(expected, actual, 1e-4, what);
        }

        public static void Near(Vector3 expected, Vector3 actual, double tolerance, string what)
        {
            Assert.Near(expected.x, actual.x, tolerance, what + " x");
            Assert.Near(expected.y, actual.y, tolerance, what + " y");
            Assert.Near(expected.z, actual.z, tolerance, what + " z");
        }

        public static void Near(Rect expected, Rect actual, string what)
        {
            Assert.Near(expected.x, actual.x, 1e-5, what + " x");
            Assert.Near(expected.y, actual.y, 1e-5, what + " y");
            Assert.Near(expected.width, actual.width, 1e-5, what + " width");
            Assert.Near(expected.height, actual.height, 1e-5, what + " height");
        }
    }

    // What a test made; Discard destroys it all and puts the play-mode switch back.
    public sealed class Stage
    {
        readonly List<CorvaEngine.Object> m_Made = new List<CorvaEngine.Object>();

        public GameObject Made(string name)
        {
            GameObject made = new GameObject(name);
            m_Made.Add(made);
            return made;
        }

        public T Keep<T>(T made) where T : CorvaEngine.Object
        {
            m_Made.Add(made);
            return made;
        }

        public PixelRegionSprite Sprite(string name, Vector3 position)
        {
            PixelRegionSprite sprite = PixelRegionSprite.CreateInScene(name, position);
            Assert.True(sprite != null, "the game object has a pixel-region sprite");
            m_Made.Add(sprite.gameObject);
            return sprite;
        }

        // A camera at the position looking along +z: perspective (60 degrees) or orthographic
        // with this half height.
        public Camera Camera(string name, Vector3 position, float orthographicSize)
        {
            GameObject holder = Made(name);
            holder.transform.position = position;
            Camera camera = holder.AddComponent(typeof(Camera)) as Camera;
            Assert.True(camera != null, "the game object has a camera");
            camera.nearClipPlane = 0.5f;
            camera.farClipPlane = 1000f;
            if (orthographicSize > 0f)
            {
                camera.orthographic = true;
                camera.orthographicSize = orthographicSize;
            }
            camera.ResetAspect();
            return camera;
        }

        public void Discard()
        {
            SpriteKitPlayMode.IsPlaying = true;
            for (int i = m_Made.Count - 1; i >= 0; --i)
                if (m_Made[i] != null)
                    CorvaEngine.Object.DestroyImmediate(m_Made[i]);
            m_Made.Clear();
        }
    }
}
