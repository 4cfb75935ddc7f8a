// An unlocked showcase cabinet: the texture times the material's colour, shaded by a light of its
// own from the upper left front (the showcase has no scene light):
//   colour = texel x _Color x (0.55 + 0.45 x max (0, N . L)), N the normal in world space.
Shader "Arcade/Lit" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB)", 2D) = "white" { }
    }
    SubShader {
        Tags { "RenderType" = "Opaque" }
        Pass {
            Cull Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D 0
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying highp vec2 uv;
varying lowp float shade;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    mediump vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    shade = 0.55 + 0.45 * max(0.0, dot(normal, normalize(vec3(-0.4, 0.6, -0.7))));
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying highp vec2 uv;
varying lowp float shade;
void main()
{
    gl_FragColor = vec4(texture2D(_MainTex, uv).rgb * _Color.rgb * shade, 1.0);
}
#endif
"
                }
                SubProgram "gles3 " {
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D 0
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in mediump vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out highp vec2 uv;
out lowp float shade;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    mediump vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    shade = 0.55 + 0.45 * max(0.0, dot(normal, normalize(vec3(-0.4, 0.6, -0.7))));
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in highp vec2 uv;
in lowp float shade;
out lowp vec4 _glesFragColor;
void main()
{
    _glesFragColor = vec4(texture(_MainTex, uv).rgb * _Color.rgb * shade, 1.0);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
