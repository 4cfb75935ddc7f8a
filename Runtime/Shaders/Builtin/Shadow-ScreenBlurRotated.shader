// The screen-space shadow blur with the kernel turned per pixel. Each texel of _MainTex holds a
// collected shadow term in r and the view depth as a fraction of the far plane in g (high) and b
// (low, 1/255 steps). With
// corva_ShadowBlurParams = (0.2 / far, 4 / far x fade, 0, 0):
//   d = (g + b / 255) x 0.2 / params.x              view depth of a texel
//   radius = 1 - clamp (d x params.x, 0, 1)         the kernel narrows towards the far plane
//   w_i = clamp (1 - |d_i - d| x params.y, 0, 1)    taps across a depth step count less
//   r = (r_centre + sum w_i r_i) / (1 + sum w_i)   over the taps at uv + _BlurOffsets i x radius
// g, b and a are the centre's.
// The kernel is turned by a quarter turn times (x mod 2) + 2 (y mod 2) of the pixel, so that the
// eight taps of neighbouring pixels cover 32 directions.
Shader "Hidden/Shadow-ScreenBlurRotated" {
    Properties {
        _MainTex ("Collected shadows", 2D) = "white" { }
    }
    SubShader {
        Pass {
            ZTest Always Cull Off ZWrite Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D 0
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
uniform sampler2D _MainTex;
uniform highp vec4 corva_ShadowBlurParams;
uniform highp vec4 _BlurOffsets0;
uniform highp vec4 _BlurOffsets1;
uniform highp vec4 _BlurOffsets2;
uniform highp vec4 _BlurOffsets3;
uniform highp vec4 _BlurOffsets4;
uniform highp vec4 _BlurOffsets5;
uniform highp vec4 _BlurOffsets6;
uniform highp vec4 _BlurOffsets7;
varying highp vec2 uv;
highp float ViewDepth(lowp vec4 texel)
{
    return (texel.g + texel.b / 255.0) * 0.2 / corva_ShadowBlurParams.x;
}
highp vec2 Rotate(highp vec2 offset, highp vec2 cs)
{
    return vec2(offset.x * cs.x - offset.y * cs.y, offset.x * cs.y + offset.y * cs.x);
}
void Tap(highp vec2 offset, highp float depth, inout highp float sum, inout highp float weights)
{
    lowp vec4 texel = texture2D(_MainTex, uv + offset);
    highp float w = clamp(1.0 - abs(ViewDepth(texel) - depth) * corva_ShadowBlurParams.y, 0.0, 1.0);
    sum += texel.r * w;
    weights += w;
}
void main()
{
    lowp vec4 centre = texture2D(_MainTex, uv);
    highp float depth = ViewDepth(centre);
    highp float radius = 1.0 - clamp(depth * corva_ShadowBlurParams.x, 0.0, 1.0);
    highp vec2 cell = mod(floor(gl_FragCoord.xy), 2.0);
    highp float quarter = cell.x + 2.0 * cell.y;
    highp vec2 cs = quarter < 0.5 ? vec2(1.0, 0.0) : quarter < 1.5 ? vec2(0.0, 1.0) : quarter < 2.5 ? vec2(-1.0, 0.0) : vec2(0.0, -1.0);
    highp float sum = centre.r;
    highp float weights = 1.0;
    Tap(Rotate(_BlurOffsets0.xy, cs) * radius, depth, sum, weights);
    Tap(Rotate(_BlurOffsets1.xy, cs) * radius, depth, sum, weights);
    Tap(Rotate(_BlurOffsets2.xy, cs) * radius, depth, sum, weights);
    Tap(Rotate(_BlurOffsets3.xy, cs) * radius, depth, sum, weights);
    Tap(Rotate(_BlurOffsets4.xy, cs) * radius, depth, sum, weights);
    Tap(Rotate(_BlurOffsets5.xy, cs) * radius, depth, sum, weights);
    Tap(Rotate(_BlurOffsets6.xy, cs) * radius, depth, sum, weights);
    Tap(Rotate(_BlurOffsets7.xy, cs) * radius, depth, sum, weights);
    gl_FragColor = vec4(sum / weights, centre.g, centre.b, centre.a);
}
#endif
"
                }
                SubProgram "gles3 " {
                    Bind "vertex" Vertex
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D 0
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
uniform sampler2D _MainTex;
uniform highp vec4 corva_ShadowBlurParams;
uniform highp vec4 _BlurOffsets0;
uniform highp vec4 _BlurOffsets1;
uniform highp vec4 _BlurOffsets2;
uniform highp vec4 _BlurOffsets3;
uniform highp vec4 _BlurOffsets4;
uniform highp vec4 _BlurOffsets5;
uniform highp vec4 _BlurOffsets6;
uniform highp vec4 _BlurOffsets7;
in highp vec2 uv;
out lowp vec4 _glesFragColor;
highp float ViewDepth(lowp vec4 texel)
{
    return (texel.g + texel.b / 255.0) * 0.2 / corva_ShadowBlurParams.x;
}
highp vec2 Rotate(highp vec2 offset, highp vec2 cs)
{
    return vec2(offset.x * cs.x - offset.y * cs.y, offset.x * cs.y + offset.y * cs.x);
}
void Tap(highp vec2 offset, highp float depth, inout highp float sum, inout highp float weights)
{
    lowp vec4 texel = texture(_MainTex, uv + offset);
    highp float w = clamp(1.0 - abs(ViewDepth(texel) - depth) * corva_ShadowBlurParams.y, 0.0, 1.0);
    sum += texel.r * w;
    weights += w;
}
void main()
{
    lowp vec4 centre = texture(_MainTex, uv);
    highp float depth = ViewDepth(centre);
    highp float radius = 1.0 - clamp(depth * corva_ShadowBlurParams.x, 0.0, 1.0);
    highp vec2 cell = mod(floor(gl_FragCoord.xy), 2.0);
    highp float quarter = cell.x + 2.0 * cell.y;
    highp vec2 cs = quarter < 0.5 ? vec2(1.0, 0.0) : quarter < 1.5 ? vec2(0.0, 1.0) : quarter < 2.5 ? vec2(-1.0, 0.0) : vec2(0.0, -1.0);
    highp float sum = centre.r;
    highp float weights = 1.0;
    Tap(Rotate(_BlurOffsets0.xy, cs) * radius, depth, sum, weights);
    Tap(Rotate(_BlurOffsets1.xy, cs) * radius, depth, sum, weights);
    Tap(Rotate(_BlurOffsets2.xy, cs) * radius, depth, sum, weights);
    Tap(Rotate(_BlurOffsets3.xy, cs) * radius, depth, sum, weights);
    Tap(Rotate(_BlurOffsets4.xy, cs) * radius, depth, sum, weights);
    Tap(Rotate(_BlurOffsets5.xy, cs) * radius, depth, sum, weights);
    Tap(Rotate(_BlurOffsets6.xy, cs) * radius, depth, sum, weights);
    Tap(Rotate(_BlurOffsets7.xy, cs) * radius, depth, sum, weights);
    _glesFragColor = vec4(sum / weights, centre.g, centre.b, centre.a);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
