// The halos of lights, drawn by the halo manager in one strip. Each halo is a fan of eight
// triangles around a raised centre (uv 0.5, 0.5) out to a square rim; the vertex colour carries the
// halo colour, already faded by the manager between one and two radii in front of the camera.
// Added to what is drawn: result = dst + vertexColour * _HaloFalloff.a(uv), where the built-in
// falloff texture holds a(u, v) = 1 - min(1, (2u - 1)^2 + (2v - 1)^2).
Shader "Hidden/Internal-Halo" {
    SubShader {
        Tags { "Queue" = "Transparent" }
        Pass {
            ZWrite Off Cull Off Fog { Mode Off } Blend One One
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "color" Color
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_HaloFalloff] 2D 0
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
uniform sampler2D _HaloFalloff;
varying lowp vec4 colour;
varying highp vec2 uv;
void main()
{
    gl_FragColor = colour * texture2D(_HaloFalloff, uv).a;
}
#endif
"
                }
                SubProgram "gles3 " {
                    Bind "vertex" Vertex
                    Bind "color" Color
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_HaloFalloff] 2D 0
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
uniform sampler2D _HaloFalloff;
in lowp vec4 colour;
in highp vec2 uv;
out lowp vec4 _glesFragColor;
void main()
{
    _glesFragColor = colour * texture(_HaloFalloff, uv).a;
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
