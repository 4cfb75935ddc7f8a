// A locked showcase cabinet: every part in the material's colour alone (black once the showcase
// locks it), so only its outline shows.
Shader "Arcade/Silhouette" {
    Properties {
        _Color ("Main Color", Color) = (0, 0, 0, 1)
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
    gl_FragColor = vec4(_Color.rgb, 1.0);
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
    _glesFragColor = vec4(_Color.rgb, 1.0);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
