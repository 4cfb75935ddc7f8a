// The camera's depth-normals texture: every opaque object writes its view-space normal in x and y
// (projected stereographically, n.xy / (n.z + 1) / 1.7777 * 0.5 + 0.5) and its view-space
// distance / far in z and w as two 8-bit halves (high byte in z). The clear colour (0.5, 0.5, 1, 1)
// reads as a normal facing the camera at the far plane. Objects whose "RenderType" is not
// "Opaque" have no sub-shader here and are left out.
Shader "Hidden/Camera-DepthNormalTexture" {
    SubShader {
        Tags { "RenderType" = "Opaque" }
        Pass {
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _ProjectionParams;
varying highp vec4 normalAndDepth;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    normalAndDepth.xyz = normalize((glstate_matrix_modelview0 * vec4(_glesNormal, 0.0)).xyz);
    normalAndDepth.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
varying highp vec4 normalAndDepth;
void main()
{
    highp vec3 n = normalize(normalAndDepth.xyz);
    highp vec2 normal = n.xy / (n.z + 1.0) / 1.7777 * 0.5 + 0.5;
    highp vec2 depth = fract(vec2(1.0, 255.0) * clamp(normalAndDepth.w, 0.0, 0.99999));
    depth.x -= depth.y / 255.0;
    gl_FragColor = vec4(normal, depth);
}
#endif
"
                }
                SubProgram "gles3 " {
                    Bind "vertex" Vertex
                    Bind "normal" Normal
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in mediump vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _ProjectionParams;
out highp vec4 normalAndDepth;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    normalAndDepth.xyz = normalize((glstate_matrix_modelview0 * vec4(_glesNormal, 0.0)).xyz);
    normalAndDepth.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
in highp vec4 normalAndDepth;
out lowp vec4 _glesFragColor;
void main()
{
    highp vec3 n = normalize(normalAndDepth.xyz);
    highp vec2 normal = n.xy / (n.z + 1.0) / 1.7777 * 0.5 + 0.5;
    highp vec2 depth = fract(vec2(1.0, 255.0) * clamp(normalAndDepth.w, 0.0, 0.99999));
    depth.x -= depth.y / 255.0;
    _glesFragColor = vec4(normal, depth);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
