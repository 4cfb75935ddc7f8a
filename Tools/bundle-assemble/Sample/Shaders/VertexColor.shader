// Unlit, each vertex's own colour interpolated across the triangle: the sample's line.
Shader "Sample/Vertex Color" {
    SubShader {
        Tags { "RenderType" = "Opaque" }
        Pass {
            Cull Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "color" Color
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 colour;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 colour;
void main()
{
    gl_FragColor = colour;
}
#endif
"
                }
                SubProgram "gles3 " {
                    Bind "vertex" Vertex
                    Bind "color" Color
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 colour;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor;
}
#endif
#ifdef FRAGMENT
in lowp vec4 colour;
out lowp vec4 _glesFragColor;
void main()
{
    _glesFragColor = colour;
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
