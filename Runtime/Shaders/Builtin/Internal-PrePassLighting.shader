// The deferred light pass: one light's diffuse term at every pixel its volume covers, read from the
// base pass's normals (world space, n * 0.5 + 0.5 in rgb) and the camera depth texture.
// Each variant declares only the samplers it reads, in the order of its SetTexture units.
//   p      = the pixel's world position: the view ray (the volume's view-space position, or for a
//            screen quad its normal, the near-plane corner) scaled to z = -far, times the linear depth
//            1 / (_ZBufferParams.x * d + _ZBufferParams.y), taken to world space by _CameraToWorld
//            (whose z axis is the view direction);
//   L      = -_LightDir.xyz for DIRECTIONAL, else normalize(_LightPos.xyz - p);
//   atten  = 1 for DIRECTIONAL, else _LightTextureB0 at |_LightPos.xyz - p|^2 * _LightPos.w (the
//            attenuation ramp over squared distance / range^2, in alpha), for SPOT times the alpha of
//            _LightTexture0 at the projection of p through _LightMatrix0 (its w is minus the
//            distance along the light's axis: 0 unless w < 0, in front of the light);
//   shadow = 1 without shadow keywords; SPOT with SHADOWS_DEPTH: c = the projection of p through
//            _World2Shadow, lit = 0 where the map's depth at c.xy is below c.z (SHADOWS_NATIVE: the
//            device's comparison of c.z with the map), else 1, shadow = max(lit, _LightShadowData.x);
//            DIRECTIONAL with SHADOWS_SCREEN: the red channel of _ShadowMapTexture (the collected
//            screen-space shadow term) at the pixel;
//            POINT with SHADOWS_CUBE: v = p - _LightPositionRange.xyz, stored = the red channel of
//            the cube map _ShadowMapTexture in direction v (the casters' distance to the light in
//            units of the range, _LightPositionRange.w = 1 / range), lit = 0 where
//            |v| * _LightPositionRange.w - 0.02 > stored (0.02 of the range covers the map's 8-bit
//            steps), else 1, shadow = max(lit, _LightShadowData.x);
//   light  = _LightColor.rgb * max(0, dot(N, L)) * atten * shadow.
// Pass 0 (LDR) writes exp2(-light) multiplied into the buffer (cleared to 1), so the buffer holds
// exp2(-sum of the lights); pass 1 (HDR) adds light to the buffer (cleared to 0). Alpha is kept.
Shader "Hidden/Internal-PrePassLighting" {
SubShader {
Pass {
ZWrite Off Blend DstColor Zero
Program "vp" {
SubProgram "gles " {
Keywords { "POINT" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_CameraNormalsTexture] 2D 1
SetTexture 2 [_LightTextureB0] 2D 2
"!!GLES
#define POINT 1
#define TEX texture2D
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
void main() { gl_FragColor = exp2(-vec4(LightTerm(), 0.0)); }
#endif
"
}
SubProgram "gles " {
Keywords { "POINT" "SHADOWS_CUBE" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_CameraNormalsTexture] 2D 1
SetTexture 2 [_LightTextureB0] 2D 2
SetTexture 3 [_ShadowMapTexture] CUBE 3
"!!GLES
#define POINT 1
#define SHADOWS_CUBE 1
#define TEX texture2D
#define TEXCUBE textureCube
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
void main() { gl_FragColor = exp2(-vec4(LightTerm(), 0.0)); }
#endif
"
}
SubProgram "gles " {
Keywords { "SPOT" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_CameraNormalsTexture] 2D 1
SetTexture 2 [_LightTexture0] 2D 2
SetTexture 3 [_LightTextureB0] 2D 3
"!!GLES
#define SPOT 1
#define TEX texture2D
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
void main() { gl_FragColor = exp2(-vec4(LightTerm(), 0.0)); }
#endif
"
}
SubProgram "gles " {
Keywords { "DIRECTIONAL" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraNormalsTexture] 2D 0
"!!GLES
#define DIRECTIONAL 1
#define TEX texture2D
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
void main() { gl_FragColor = exp2(-vec4(LightTerm(), 0.0)); }
#endif
"
}
SubProgram "gles " {
Keywords { "SPOT" "SHADOWS_DEPTH" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_CameraNormalsTexture] 2D 1
SetTexture 2 [_LightTexture0] 2D 2
SetTexture 3 [_LightTextureB0] 2D 3
SetTexture 4 [_ShadowMapTexture] 2D 4
"!!GLES
#define SPOT 1
#define SHADOWS_DEPTH 1
#define TEX texture2D
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
void main() { gl_FragColor = exp2(-vec4(LightTerm(), 0.0)); }
#endif
"
}
SubProgram "gles " {
Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_CameraNormalsTexture] 2D 1
SetTexture 2 [_LightTexture0] 2D 2
SetTexture 3 [_LightTextureB0] 2D 3
SetTexture 4 [_ShadowMapTexture] 2D 4
"!!GLES
#extension GL_EXT_shadow_samplers : require
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define TEX texture2D
#define SHADOW_COMPARE shadow2DEXT
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
void main() { gl_FragColor = exp2(-vec4(LightTerm(), 0.0)); }
#endif
"
}
SubProgram "gles " {
Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraNormalsTexture] 2D 0
SetTexture 1 [_ShadowMapTexture] 2D 1
"!!GLES
#define DIRECTIONAL 1
#define SHADOWS_SCREEN 1
#define TEX texture2D
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
void main() { gl_FragColor = exp2(-vec4(LightTerm(), 0.0)); }
#endif
"
}
SubProgram "gles3 " {
Keywords { "POINT" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_CameraNormalsTexture] 2D 1
SetTexture 2 [_LightTextureB0] 2D 2
"!!GLES3#version 300 es
#define POINT 1
#define TEX texture
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 screenPos;
out highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec4 screenPos;
in highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
out highp vec4 _glesFragColor;
void main() { _glesFragColor = exp2(-vec4(LightTerm(), 0.0)); }
#endif
"
}
SubProgram "gles3 " {
Keywords { "POINT" "SHADOWS_CUBE" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_CameraNormalsTexture] 2D 1
SetTexture 2 [_LightTextureB0] 2D 2
SetTexture 3 [_ShadowMapTexture] CUBE 3
"!!GLES3#version 300 es
#define POINT 1
#define SHADOWS_CUBE 1
#define TEX texture
#define TEXCUBE texture
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 screenPos;
out highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec4 screenPos;
in highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
out highp vec4 _glesFragColor;
void main() { _glesFragColor = exp2(-vec4(LightTerm(), 0.0)); }
#endif
"
}
SubProgram "gles3 " {
Keywords { "SPOT" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_CameraNormalsTexture] 2D 1
SetTexture 2 [_LightTexture0] 2D 2
SetTexture 3 [_LightTextureB0] 2D 3
"!!GLES3#version 300 es
#define SPOT 1
#define TEX texture
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 screenPos;
out highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec4 screenPos;
in highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
out highp vec4 _glesFragColor;
void main() { _glesFragColor = exp2(-vec4(LightTerm(), 0.0)); }
#endif
"
}
SubProgram "gles3 " {
Keywords { "DIRECTIONAL" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraNormalsTexture] 2D 0
"!!GLES3#version 300 es
#define DIRECTIONAL 1
#define TEX texture
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 screenPos;
out highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec4 screenPos;
in highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
out highp vec4 _glesFragColor;
void main() { _glesFragColor = exp2(-vec4(LightTerm(), 0.0)); }
#endif
"
}
SubProgram "gles3 " {
Keywords { "SPOT" "SHADOWS_DEPTH" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_CameraNormalsTexture] 2D 1
SetTexture 2 [_LightTexture0] 2D 2
SetTexture 3 [_LightTextureB0] 2D 3
SetTexture 4 [_ShadowMapTexture] 2D 4
"!!GLES3#version 300 es
#define SPOT 1
#define SHADOWS_DEPTH 1
#define TEX texture
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 screenPos;
out highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec4 screenPos;
in highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
out highp vec4 _glesFragColor;
void main() { _glesFragColor = exp2(-vec4(LightTerm(), 0.0)); }
#endif
"
}
SubProgram "gles3 " {
Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_CameraNormalsTexture] 2D 1
SetTexture 2 [_LightTexture0] 2D 2
SetTexture 3 [_LightTextureB0] 2D 3
SetTexture 4 [_ShadowMapTexture] 2D 4
"!!GLES3#version 300 es
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define TEX texture
#define SHADOW_COMPARE texture
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 screenPos;
out highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec4 screenPos;
in highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
out highp vec4 _glesFragColor;
void main() { _glesFragColor = exp2(-vec4(LightTerm(), 0.0)); }
#endif
"
}
SubProgram "gles3 " {
Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraNormalsTexture] 2D 0
SetTexture 1 [_ShadowMapTexture] 2D 1
"!!GLES3#version 300 es
#define DIRECTIONAL 1
#define SHADOWS_SCREEN 1
#define TEX texture
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 screenPos;
out highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec4 screenPos;
in highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
out highp vec4 _glesFragColor;
void main() { _glesFragColor = exp2(-vec4(LightTerm(), 0.0)); }
#endif
"
}
}
}
Pass {
ZWrite Off Blend One One
Program "vp" {
SubProgram "gles " {
Keywords { "POINT" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_CameraNormalsTexture] 2D 1
SetTexture 2 [_LightTextureB0] 2D 2
"!!GLES
#define POINT 1
#define TEX texture2D
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
void main() { gl_FragColor = vec4(LightTerm(), 0.0); }
#endif
"
}
SubProgram "gles " {
Keywords { "POINT" "SHADOWS_CUBE" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_CameraNormalsTexture] 2D 1
SetTexture 2 [_LightTextureB0] 2D 2
SetTexture 3 [_ShadowMapTexture] CUBE 3
"!!GLES
#define POINT 1
#define SHADOWS_CUBE 1
#define TEX texture2D
#define TEXCUBE textureCube
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
void main() { gl_FragColor = vec4(LightTerm(), 0.0); }
#endif
"
}
SubProgram "gles " {
Keywords { "SPOT" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_CameraNormalsTexture] 2D 1
SetTexture 2 [_LightTexture0] 2D 2
SetTexture 3 [_LightTextureB0] 2D 3
"!!GLES
#define SPOT 1
#define TEX texture2D
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
void main() { gl_FragColor = vec4(LightTerm(), 0.0); }
#endif
"
}
SubProgram "gles " {
Keywords { "DIRECTIONAL" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraNormalsTexture] 2D 0
"!!GLES
#define DIRECTIONAL 1
#define TEX texture2D
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
void main() { gl_FragColor = vec4(LightTerm(), 0.0); }
#endif
"
}
SubProgram "gles " {
Keywords { "SPOT" "SHADOWS_DEPTH" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_CameraNormalsTexture] 2D 1
SetTexture 2 [_LightTexture0] 2D 2
SetTexture 3 [_LightTextureB0] 2D 3
SetTexture 4 [_ShadowMapTexture] 2D 4
"!!GLES
#define SPOT 1
#define SHADOWS_DEPTH 1
#define TEX texture2D
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
void main() { gl_FragColor = vec4(LightTerm(), 0.0); }
#endif
"
}
SubProgram "gles " {
Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_CameraNormalsTexture] 2D 1
SetTexture 2 [_LightTexture0] 2D 2
SetTexture 3 [_LightTextureB0] 2D 3
SetTexture 4 [_ShadowMapTexture] 2D 4
"!!GLES
#extension GL_EXT_shadow_samplers : require
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define TEX texture2D
#define SHADOW_COMPARE shadow2DEXT
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
void main() { gl_FragColor = vec4(LightTerm(), 0.0); }
#endif
"
}
SubProgram "gles " {
Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraNormalsTexture] 2D 0
SetTexture 1 [_ShadowMapTexture] 2D 1
"!!GLES
#define DIRECTIONAL 1
#define SHADOWS_SCREEN 1
#define TEX texture2D
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 screenPos;
varying highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
void main() { gl_FragColor = vec4(LightTerm(), 0.0); }
#endif
"
}
SubProgram "gles3 " {
Keywords { "POINT" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_CameraNormalsTexture] 2D 1
SetTexture 2 [_LightTextureB0] 2D 2
"!!GLES3#version 300 es
#define POINT 1
#define TEX texture
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 screenPos;
out highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec4 screenPos;
in highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
out highp vec4 _glesFragColor;
void main() { _glesFragColor = vec4(LightTerm(), 0.0); }
#endif
"
}
SubProgram "gles3 " {
Keywords { "POINT" "SHADOWS_CUBE" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_CameraNormalsTexture] 2D 1
SetTexture 2 [_LightTextureB0] 2D 2
SetTexture 3 [_ShadowMapTexture] CUBE 3
"!!GLES3#version 300 es
#define POINT 1
#define SHADOWS_CUBE 1
#define TEX texture
#define TEXCUBE texture
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 screenPos;
out highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec4 screenPos;
in highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
out highp vec4 _glesFragColor;
void main() { _glesFragColor = vec4(LightTerm(), 0.0); }
#endif
"
}
SubProgram "gles3 " {
Keywords { "SPOT" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_CameraNormalsTexture] 2D 1
SetTexture 2 [_LightTexture0] 2D 2
SetTexture 3 [_LightTextureB0] 2D 3
"!!GLES3#version 300 es
#define SPOT 1
#define TEX texture
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 screenPos;
out highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec4 screenPos;
in highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
out highp vec4 _glesFragColor;
void main() { _glesFragColor = vec4(LightTerm(), 0.0); }
#endif
"
}
SubProgram "gles3 " {
Keywords { "DIRECTIONAL" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraNormalsTexture] 2D 0
"!!GLES3#version 300 es
#define DIRECTIONAL 1
#define TEX texture
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 screenPos;
out highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec4 screenPos;
in highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
out highp vec4 _glesFragColor;
void main() { _glesFragColor = vec4(LightTerm(), 0.0); }
#endif
"
}
SubProgram "gles3 " {
Keywords { "SPOT" "SHADOWS_DEPTH" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_CameraNormalsTexture] 2D 1
SetTexture 2 [_LightTexture0] 2D 2
SetTexture 3 [_LightTextureB0] 2D 3
SetTexture 4 [_ShadowMapTexture] 2D 4
"!!GLES3#version 300 es
#define SPOT 1
#define SHADOWS_DEPTH 1
#define TEX texture
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 screenPos;
out highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec4 screenPos;
in highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
out highp vec4 _glesFragColor;
void main() { _glesFragColor = vec4(LightTerm(), 0.0); }
#endif
"
}
SubProgram "gles3 " {
Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraDepthTexture] 2D 0
SetTexture 1 [_CameraNormalsTexture] 2D 1
SetTexture 2 [_LightTexture0] 2D 2
SetTexture 3 [_LightTextureB0] 2D 3
SetTexture 4 [_ShadowMapTexture] 2D 4
"!!GLES3#version 300 es
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#define TEX texture
#define SHADOW_COMPARE texture
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 screenPos;
out highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec4 screenPos;
in highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
out highp vec4 _glesFragColor;
void main() { _glesFragColor = vec4(LightTerm(), 0.0); }
#endif
"
}
SubProgram "gles3 " {
Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
Bind "vertex" Vertex
Bind "normal" Normal
SetTexture 0 [_CameraNormalsTexture] 2D 0
SetTexture 1 [_ShadowMapTexture] 2D 1
"!!GLES3#version 300 es
#define DIRECTIONAL 1
#define SHADOWS_SCREEN 1
#define TEX texture
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 screenPos;
out highp vec3 ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    screenPos = gl_Position;
    ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec4 screenPos;
in highp vec3 ray;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
#ifndef DIRECTIONAL
uniform highp sampler2D _CameraDepthTexture;
#endif
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
#ifdef SPOT
uniform lowp sampler2D _LightTexture0;
#endif
#ifndef DIRECTIONAL
uniform lowp sampler2D _LightTextureB0;
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef SHADOWS_NATIVE
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp samplerCube _ShadowMapTexture;
#endif
highp vec3 LightTerm()
{
    highp vec2 uv = screenPos.xy / screenPos.w * 0.5 + 0.5;
    highp vec3 n = normalize(TEX(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
#ifdef DIRECTIONAL
    highp vec3 l = -_LightDir.xyz;
    highp float atten = 1.0;
#else
    highp vec3 r = ray * (-_ProjectionParams.z / ray.z);
    highp float depth = 1.0 / (_ZBufferParams.x * TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 viewPos = r * depth;
    highp vec3 p = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - p;
    highp vec3 l = normalize(toLight);
    highp float atten = TEX(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
#ifdef SPOT
    highp vec4 projected = _LightMatrix0 * vec4(p, 1.0);
    atten *= projected.w < 0.0 ? TEX(_LightTexture0, projected.xy / projected.w).w : 0.0;
#endif
#endif
#if defined(SPOT) && defined(SHADOWS_DEPTH)
    highp vec4 shadowCoord = _World2Shadow * vec4(p, 1.0);
    highp vec3 c = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_NATIVE
    highp float lit = SHADOW_COMPARE(_ShadowMapTexture, c);
#else
    highp float lit = TEX(_ShadowMapTexture, c.xy).r < c.z ? 0.0 : 1.0;
#endif
    atten *= max(lit, _LightShadowData.x);
#endif
#ifdef SHADOWS_SCREEN
    atten *= TEX(_ShadowMapTexture, uv).r;
#endif
#if defined(POINT) && defined(SHADOWS_CUBE)
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    highp float stored = TEXCUBE(_ShadowMapTexture, fromLight).r;
    highp float lit = length(fromLight) * _LightPositionRange.w - 0.02 > stored ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
#endif
    return _LightColor.rgb * max(0.0, dot(n, l)) * atten;
}
out highp vec4 _glesFragColor;
void main() { _glesFragColor = vec4(LightTerm(), 0.0); }
#endif
"
}
}
}
}
}
