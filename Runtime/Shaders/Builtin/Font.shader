// The built-in font's material: glyphs are coverage in the font texture's alpha, tinted by the
// material's text colour and the vertex colour that rich text and GUI styles set per character,
//   colour = _Color.rgb x vertexColour.rgb,  alpha = _MainTex.a (uv) x _Color.a x vertexColour.a,
// blended over what is drawn, in front of everything, without depth writes.
Shader "GUI/Font" {
    Properties {
        _MainTex ("Font Texture", 2D) = "white" { }
        _Color ("Text Color", Color) = (1, 1, 1, 1)
    }
    SubShader {
        Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
        Pass {
            Lighting Off Cull Off ZTest Always ZWrite Off Fog { Mode Off }
            Blend SrcAlpha OneMinusSrcAlpha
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
uniform lowp vec4 _Color;
varying lowp vec4 colour;
varying highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor * _Color;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 colour;
varying highp vec2 uv;
void main()
{
    gl_FragColor = vec4(colour.rgb, colour.a * texture2D(_MainTex, uv).a);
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
uniform lowp vec4 _Color;
out lowp vec4 colour;
out highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor * _Color;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
in lowp vec4 colour;
in highp vec2 uv;
out lowp vec4 _glesFragColor;
void main()
{
    _glesFragColor = vec4(colour.rgb, colour.a * texture(_MainTex, uv).a);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
