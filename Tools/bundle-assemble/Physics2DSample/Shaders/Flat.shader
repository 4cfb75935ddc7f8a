// One colour, unlit: every pixel of the object is _Color, so that a test can find an object's
// silhouette in a frame by its colour alone.
Shader "Physics2DSample/Flat" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
    }
    SubShader {
        Tags { "RenderType" = "Opaque" }
        Pass {
            Cull Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
void main()
{
    gl_FragColor = _Color;
}
#endif
"
                }
                SubProgram "gles3 " {
                    Bind "vertex" Vertex
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
out lowp vec4 _glesFragColor;
void main()
{
    _glesFragColor = _Color;
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
