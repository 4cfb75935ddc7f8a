// The deferred path's screen-space shadow collection of a directional light: one full-screen quad
// whose normals carry the view ray to the far-plane corner in the camera's own space (z forward,
// z = far), read against the camera depth texture.
//   p      = the pixel's world position: _CameraToWorld * (ray * linear depth), the linear depth
//            being 1 / (_ZBufferParams.x * d + _ZBufferParams.y) in units of the far plane;
//   c      = _World2Shadow * p (the light's orthographic map, cascade 0: the ES renderers draw one
//            cascade);
//   lit    = 1 where c lies outside the map (x or y outside [0, 1], z above 1) or nothing was drawn
//            (d = 1); else 0 where the map's depth at c.xy is below c.z (SHADOWS_NATIVE: the
//            device's comparison of c.z with the map), else 1;
//   output = (max(lit, _LightShadowData.x), the linear depth in g (high byte) and b (low byte), 1):
//            the shadow term in red, and the depth the screen-space blur weighs its taps by.
Shader "Hidden/Internal-PrePassCollectShadows" {
SubShader {
Pass {
ZTest Always ZWrite Off Cull Off
Program "vp" {
SubProgram "gles " {
Keywords { "SHADOWS_DEPTH" }
Bind "vertex" Vertex
Bind "normal" Normal
Bind "texcoord" TexCoord0
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_ShadowMapTexture] 2D 1
"!!GLES
#define SHADOWS_DEPTH 1
#define TEX texture2D
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 uv;
varying highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec2 uv;
varying highp vec3 ray;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _CameraDepthTexture;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
void main()
{
    highp float d = TEX(_CameraDepthTexture, uv).r;
    highp float depth = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    highp vec3 p = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    if (d >= 1.0 || c.x < 0.0 || c.x > 1.0 || c.y < 0.0 || c.y > 1.0 || c.z > 1.0)
        lit = 1.0;
    highp float high = floor(depth * 255.0) / 255.0;
    gl_FragColor = vec4(max(lit, _LightShadowData.x), high, (depth - high) * 255.0, 1.0);
}
#endif
"
}
SubProgram "gles " {
Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
Bind "vertex" Vertex
Bind "normal" Normal
Bind "texcoord" TexCoord0
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_ShadowMapTexture] 2D 1
"!!GLES
#extension GL_EXT_shadow_samplers : require
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define TEX texture2D
#define SHADOW_COMPARE shadow2DEXT
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 uv;
varying highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec2 uv;
varying highp vec3 ray;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _CameraDepthTexture;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
void main()
{
    highp float d = TEX(_CameraDepthTexture, uv).r;
    highp float depth = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    highp vec3 p = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    if (d >= 1.0 || c.x < 0.0 || c.x > 1.0 || c.y < 0.0 || c.y > 1.0 || c.z > 1.0)
        lit = 1.0;
    highp float high = floor(depth * 255.0) / 255.0;
    gl_FragColor = vec4(max(lit, _LightShadowData.x), high, (depth - high) * 255.0, 1.0);
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "SHADOWS_DEPTH" }
Bind "vertex" Vertex
Bind "normal" Normal
Bind "texcoord" TexCoord0
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_ShadowMapTexture] 2D 1
"!!GLES3#version 300 es
#define SHADOWS_DEPTH 1
#define TEX texture
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 uv;
out highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 uv;
in highp vec3 ray;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _CameraDepthTexture;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
out highp vec4 _glesFragColor;
void main()
{
    highp float d = TEX(_CameraDepthTexture, uv).r;
    highp float depth = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    highp vec3 p = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    if (d >= 1.0 || c.x < 0.0 || c.x > 1.0 || c.y < 0.0 || c.y > 1.0 || c.z > 1.0)
        lit = 1.0;
    highp float high = floor(depth * 255.0) / 255.0;
    _glesFragColor = vec4(max(lit, _LightShadowData.x), high, (depth - high) * 255.0, 1.0);
}
#endif
"
}
SubProgram "gles3 " {
Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
Bind "vertex" Vertex
Bind "normal" Normal
Bind "texcoord" TexCoord0
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_ShadowMapTexture] 2D 1
"!!GLES3#version 300 es
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define TEX texture
#define SHADOW_COMPARE texture
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 uv;
out highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 uv;
in highp vec3 ray;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _CameraDepthTexture;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
out highp vec4 _glesFragColor;
void main()
{
    highp float d = TEX(_CameraDepthTexture, uv).r;
    highp float depth = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    highp vec3 p = (_CameraToWorld * vec4(ray * depth, 1.0)).xyz;
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    if (d >= 1.0 || c.x < 0.0 || c.x > 1.0 || c.y < 0.0 || c.y > 1.0 || c.z > 1.0)
        lit = 1.0;
    highp float high = floor(depth * 255.0) / 255.0;
    _glesFragColor = vec4(max(lit, _LightShadowData.x), high, (depth - high) * 255.0, 1.0);
}
#endif
"
}
}
}
}
}
