// A terrain tree: one colour, unlit, every pixel _Color, with the mesh scaled by the tree
// renderer's _Scale (the tree's width and height scale; (1, 1, 1, 1) on anything else), so that
// a test can find a tree's silhouette from its position and scale. It names no billboard shader,
// so the imposter pictures are drawn with this shader too (the tree data warns about that once).
Shader "PhysicsSample/Tree" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _Scale ("Scale", Vector) = (1, 1, 1, 1)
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
uniform highp vec4 _Scale;
void main()
{
    gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xyz * _Scale.xyz, 1.0);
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
uniform highp vec4 _Scale;
void main()
{
    gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xyz * _Scale.xyz, 1.0);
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
