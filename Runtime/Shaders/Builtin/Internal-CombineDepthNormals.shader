// The deferred loop's depth-normals texture from its own textures, in the layout of the camera's
// depth-normals texture: the base pass's world normal (N = _CameraNormalsTexture.rgb * 2 - 1)
// turned into view space (n = (_WorldToCamera * N) with z negated, so +z faces the camera),
// projected stereographically, n.xy / (n.z + 1) / 1.7777 * 0.5 + 0.5, in x and y; the linear depth
// 1 / (_ZBufferParams.x * d + _ZBufferParams.y) of the depth texture value d in z and w as two 8-bit
// halves (high byte in z). Pixels at the far plane (d = 1, nothing drawn) are left as cleared.
Shader "Hidden/Internal-CombineDepthNormals" {
    SubShader {
        Pass {
            ZTest Always Cull Off ZWrite Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_CameraDepthTexture] 2D 0
                    SetTexture 1 [_CameraNormalsTexture] 2D 1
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
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _ZBufferParams;
varying highp vec2 uv;
void main()
{
    highp float d = texture2D(_CameraDepthTexture, uv).r;
    if (d >= 1.0)
        discard;
    highp vec3 world = texture2D(_CameraNormalsTexture, uv).rgb * 2.0 - 1.0;
    highp vec3 n = normalize((_WorldToCamera * vec4(world, 0.0)).xyz * vec3(1.0, 1.0, -1.0));
    highp vec2 normal = n.xy / (n.z + 1.0) / 1.7777 * 0.5 + 0.5;
    highp float linear = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    highp vec2 depth = fract(vec2(1.0, 255.0) * clamp(linear, 0.0, 0.99999));
    depth.x -= depth.y / 255.0;
    gl_FragColor = vec4(normal, depth);
}
#endif
"
                }
                SubProgram "gles3 " {
                    Bind "vertex" Vertex
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_CameraDepthTexture] 2D 0
                    SetTexture 1 [_CameraNormalsTexture] 2D 1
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
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _ZBufferParams;
in highp vec2 uv;
out highp vec4 _glesFragColor;
void main()
{
    highp float d = texture(_CameraDepthTexture, uv).r;
    if (d >= 1.0)
        discard;
    highp vec3 world = texture(_CameraNormalsTexture, uv).rgb * 2.0 - 1.0;
    highp vec3 n = normalize((_WorldToCamera * vec4(world, 0.0)).xyz * vec3(1.0, 1.0, -1.0));
    highp vec2 normal = n.xy / (n.z + 1.0) / 1.7777 * 0.5 + 0.5;
    highp float linear = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    highp vec2 depth = fract(vec2(1.0, 255.0) * clamp(linear, 0.0, 0.99999));
    depth.x -= depth.y / 255.0;
    _glesFragColor = vec4(normal, depth);
}
#endif
"
                }
            }
        }
    }
}
