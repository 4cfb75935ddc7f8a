// The engine's vertex-lit detail meshes: the patch mesh as it was built (instances already placed, turned and
// scaled), each pixel the atlas colour times the vertex colour, dropped where the atlas alpha is
// under _Cutoff: colour = _MainTex (uv).rgb x colour.rgb
Shader "Hidden/TerrainEngine/Details/Vertexlit" {
    Properties {
        _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" { }
        _Cutoff ("Cutoff", Float) = 0.5
    }
    SubShader {
        Tags { "Queue" = "Geometry+200" "RenderType" = "Grass" }
        Pass {
            Cull Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "color" Color
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D 0
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 uv;
varying lowp vec4 tint;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    tint = _glesColor;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying highp vec2 uv;
varying lowp vec4 tint;
void main()
{
    lowp vec4 picture = texture2D(_MainTex, uv);
    if (picture.a < _Cutoff)
        discard;
    gl_FragColor = vec4(picture.rgb * tint.rgb, 1.0);
}
#endif
"
                }
                SubProgram "gles3 " {
                    Bind "vertex" Vertex
                    Bind "color" Color
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D 0
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 uv;
out lowp vec4 tint;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    tint = _glesColor;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
in highp vec2 uv;
in lowp vec4 tint;
out lowp vec4 _glesFragColor;
void main()
{
    lowp vec4 picture = texture(_MainTex, uv);
    if (picture.a < _Cutoff)
        discard;
    _glesFragColor = vec4(picture.rgb * tint.rgb, 1.0);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
