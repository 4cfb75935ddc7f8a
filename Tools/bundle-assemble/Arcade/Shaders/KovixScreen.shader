// The Kovix picture: its three layer textures drawn in order over black, each where its alpha covers,
// as the machine's own composition lays them (playfield, motion objects, alphanumerics).
Shader "Arcade/KovixScreen" {
    Properties {
        _Layer0 ("Playfield", 2D) = "black" { }
        _Layer1 ("Motion objects", 2D) = "black" { }
        _Layer2 ("Alphanumerics", 2D) = "black" { }
    }
    SubShader {
        Tags { "RenderType" = "Opaque" }
        Pass {
            Cull Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_Layer0] 2D 0
                    SetTexture 1 [_Layer1] 2D 1
                    SetTexture 2 [_Layer2] 2D 2
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _Layer0;
uniform sampler2D _Layer1;
uniform sampler2D _Layer2;
varying highp vec2 uv;
void main()
{
    lowp vec4 l0 = texture2D(_Layer0, uv);
    lowp vec4 l1 = texture2D(_Layer1, uv);
    lowp vec4 l2 = texture2D(_Layer2, uv);
    lowp vec3 c = l0.rgb * l0.a;
    c = mix(c, l1.rgb, l1.a);
    c = mix(c, l2.rgb, l2.a);
    gl_FragColor = vec4(c, 1.0);
}
#endif
"
                }
                SubProgram "gles3 " {
                    Bind "vertex" Vertex
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_Layer0] 2D 0
                    SetTexture 1 [_Layer1] 2D 1
                    SetTexture 2 [_Layer2] 2D 2
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _Layer0;
uniform sampler2D _Layer1;
uniform sampler2D _Layer2;
in highp vec2 uv;
out lowp vec4 _glesFragColor;
void main()
{
    lowp vec4 l0 = texture(_Layer0, uv);
    lowp vec4 l1 = texture(_Layer1, uv);
    lowp vec4 l2 = texture(_Layer2, uv);
    lowp vec3 c = l0.rgb * l0.a;
    c = mix(c, l1.rgb, l1.a);
    c = mix(c, l2.rgb, l2.a);
    _glesFragColor = vec4(c, 1.0);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
