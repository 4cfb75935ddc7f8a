// The engine's grass billboards: every vertex of a grass quad stands at the instance position and is
// spread across the camera's right and up axes by its tangent's x and y (the device binds the tangent
// channel to _glesTANGENT by name); the pixel is the atlas
// colour times the vertex colour, dropped where the atlas alpha is under _Cutoff:
//   corner = position + _CameraRight.xyz x tangent.x + _CameraUp.xyz x tangent.y
//   colour = _MainTex (uv).rgb x colour.rgb
Shader "Hidden/TerrainEngine/Details/BillboardWavingDoublePass" {
    Properties {
        _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" { }
        _Cutoff ("Cutoff", Float) = 0.5
    }
    SubShader {
        Tags { "Queue" = "Geometry+200" "RenderType" = "GrassBillboard" }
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
attribute highp vec4 _glesTANGENT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _CameraRight;
uniform highp vec4 _CameraUp;
varying highp vec2 uv;
varying lowp vec4 tint;
void main()
{
    highp vec3 corner = _glesVertex.xyz + _CameraRight.xyz * _glesTANGENT.x + _CameraUp.xyz * _glesTANGENT.y;
    gl_Position = glstate_matrix_mvp * vec4(corner, 1.0);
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
in highp vec4 _glesTANGENT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _CameraRight;
uniform highp vec4 _CameraUp;
out highp vec2 uv;
out lowp vec4 tint;
void main()
{
    highp vec3 corner = _glesVertex.xyz + _CameraRight.xyz * _glesTANGENT.x + _CameraUp.xyz * _glesTANGENT.y;
    gl_Position = glstate_matrix_mvp * vec4(corner, 1.0);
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
