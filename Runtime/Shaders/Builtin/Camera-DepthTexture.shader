// The camera's depth texture: every opaque object writes its depth, and the same depth as a grey
// level, 0 at the near plane rising to 1 at the far plane (view-space distance / far, read from
// _ProjectionParams.w), so a colour target drawn this way also shows the distances. Objects whose
// "RenderType" is not "Opaque" have no sub-shader here and are left out.
Shader "Hidden/Camera-DepthTexture" {
    SubShader {
        Tags { "RenderType" = "Opaque" }
        Pass {
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _ProjectionParams;
varying highp float depth;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    depth = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
varying highp float depth;
void main()
{
    gl_FragColor = vec4(depth, depth, depth, 1.0);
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
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _ProjectionParams;
out highp float depth;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    depth = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
in highp float depth;
out lowp vec4 _glesFragColor;
void main()
{
    _glesFragColor = vec4(depth, depth, depth, 1.0);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
