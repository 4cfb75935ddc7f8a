// The lens flares, drawn by the flare manager as one quad per flare element. The vertex colour
// carries the element colour (times the light colour and the visibility where the element asks).
// Added to what is drawn: result = dst + vertexColour.rgb * _FlareTexture.rgb(uv).
Shader "Hidden/Internal-Flare" {
    SubShader {
        Tags { "Queue" = "Transparent" }
        Pass {
            ZWrite Off Cull Off Fog { Mode Off } Blend One One
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "color" Color
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_FlareTexture] 2D 0
"!!GLES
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
uniform sampler2D _FlareTexture;
varying lowp vec4 colour;
varying highp vec2 uv;
void main()
{
    gl_FragColor = vec4(colour.rgb * texture2D(_FlareTexture, uv).rgb, 1.0);
}
#endif
"
                }
                SubProgram "gles3 " {
                    Bind "vertex" Vertex
                    Bind "color" Color
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_FlareTexture] 2D 0
"!!GLES3#version 300 es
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
uniform sampler2D _FlareTexture;
in lowp vec4 colour;
in highp vec2 uv;
out lowp vec4 _glesFragColor;
void main()
{
    _glesFragColor = vec4(colour.rgb * texture(_FlareTexture, uv).rgb, 1.0);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
