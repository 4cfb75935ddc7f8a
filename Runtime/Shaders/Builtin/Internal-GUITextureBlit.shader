// Plain textured quads of the immediate-mode GUI: texture times vertex colour, cut per pixel by the
// clip texture like every GUI shader.
Shader "Hidden/Internal-GUITextureBlit" {
    Properties {
        _MainTex ("Texture", 2D) = "white" { }
    }
    SubShader {
        Tags { "Queue" = "Overlay" "IgnoreProjector" = "True" "RenderType" = "Overlay" }
        Pass {
            Lighting Off Cull Off ZTest Always ZWrite Off Fog { Mode Off }
            Blend SrcAlpha OneMinusSrcAlpha
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "color" Color
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D 0
                    SetTexture 1 [_GUIClipTexture] 2D 1
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 _GUIClipTextureMatrix;
uniform highp vec4 _MainTex_ST;
varying lowp vec4 colour;
varying highp vec2 uv;
varying highp vec2 clipUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    clipUV = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * _glesVertex)).xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;
varying lowp vec4 colour;
varying highp vec2 uv;
varying highp vec2 clipUV;
void main()
{
    lowp vec4 result = texture2D(_MainTex, uv) * colour;
    result.a *= texture2D(_GUIClipTexture, clipUV).a;
    gl_FragColor = result;
}
#endif
"
                }
                SubProgram "gles3 " {
                    Bind "vertex" Vertex
                    Bind "color" Color
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D 0
                    SetTexture 1 [_GUIClipTexture] 2D 1
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 _GUIClipTextureMatrix;
uniform highp vec4 _MainTex_ST;
out lowp vec4 colour;
out highp vec2 uv;
out highp vec2 clipUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    clipUV = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * _glesVertex)).xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;
in lowp vec4 colour;
in highp vec2 uv;
in highp vec2 clipUV;
out lowp vec4 _glesFragColor;
void main()
{
    lowp vec4 result = texture(_MainTex, uv) * colour;
    result.a *= texture(_GUIClipTexture, clipUV).a;
    _glesFragColor = result;
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
