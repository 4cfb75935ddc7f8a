// The engine's far trees: each tree's four vertices share its base position and are spread across
// the imposter camera's right and up axes by their second texture coordinate; the picture comes
// from the imposter atlas at (u, 0 below / 1 above), pixels whose alpha is under 0.5 are dropped,
// and the rest are the picture's colour times the tree's vertex colour:
//   corner = position + _TreeBillboardCameraRight.xyz x uv1.x + _TreeBillboardCameraUp.xyz x uv1.y
//   colour = _MainTex (uv0.x, uv0.y > 0).rgb x colour.rgb
Shader "Hidden/TerrainEngine/BillboardTree" {
    Properties {
        _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" { }
    }
    SubShader {
        Tags { "Queue" = "Transparent-100" "RenderType" = "TreeBillboard" }
        Pass {
            Cull Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "color" Color
                    Bind "texcoord" TexCoord0
                    Bind "texcoord1" TexCoord1
                    SetTexture 0 [_MainTex] 2D 0
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TreeBillboardCameraRight;
uniform highp vec4 _TreeBillboardCameraUp;
varying highp vec2 uv;
varying lowp vec4 tint;
void main()
{
    highp vec3 corner = _glesVertex.xyz + _TreeBillboardCameraRight.xyz * _glesMultiTexCoord1.x
                      + _TreeBillboardCameraUp.xyz * _glesMultiTexCoord1.y;
    gl_Position = glstate_matrix_mvp * vec4(corner, 1.0);
    uv = vec2(_glesMultiTexCoord0.x, _glesMultiTexCoord0.y > 0.0 ? 1.0 : 0.0);
    tint = _glesColor;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying highp vec2 uv;
varying lowp vec4 tint;
void main()
{
    lowp vec4 picture = texture2D(_MainTex, uv);
    if (picture.a < 0.5)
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
                    Bind "texcoord1" TexCoord1
                    SetTexture 0 [_MainTex] 2D 0
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TreeBillboardCameraRight;
uniform highp vec4 _TreeBillboardCameraUp;
out highp vec2 uv;
out lowp vec4 tint;
void main()
{
    highp vec3 corner = _glesVertex.xyz + _TreeBillboardCameraRight.xyz * _glesMultiTexCoord1.x
                      + _TreeBillboardCameraUp.xyz * _glesMultiTexCoord1.y;
    gl_Position = glstate_matrix_mvp * vec4(corner, 1.0);
    uv = vec2(_glesMultiTexCoord0.x, _glesMultiTexCoord0.y > 0.0 ? 1.0 : 0.0);
    tint = _glesColor;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
in highp vec2 uv;
in lowp vec4 tint;
out lowp vec4 _glesFragColor;
void main()
{
    lowp vec4 picture = texture(_MainTex, uv);
    if (picture.a < 0.5)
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
