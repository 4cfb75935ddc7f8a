// The engine's terrain first pass: splat layers 0-3 of a terrain, opaque, lit per pixel
// by the ambient light and the object's main directional light:
//   colour = (sum over the pass's four layers of weight_i x _Splat_i (uv x _Splat_i_ST.xy + _Splat_i_ST.zw))
//            x (glstate_lightmodel_ambient + _LightColor0 x max (0, N . L)),
// with the weights the channels red, green, blue, alpha of _Control at the terrain's texture
// coordinate, N the interpolated vertex normal in world space, normalised per pixel, and
// L = _WorldSpaceLightPos0.xyz. The formula is linear in the layers, so passes add up.
Shader "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass" {
    Properties {
        _Control ("Control (RGBA)", 2D) = "red" { }
        _Splat3 ("Layer 3 (A)", 2D) = "white" { }
        _Splat2 ("Layer 2 (B)", 2D) = "white" { }
        _Splat1 ("Layer 1 (G)", 2D) = "white" { }
        _Splat0 ("Layer 0 (R)", 2D) = "white" { }
        _MainTex ("BaseMap (RGB)", 2D) = "white" { }
    }
    SubShader {
        Tags { "SplatCount" = "4" "Queue" = "Geometry-100" "RenderType" = "Opaque" }
        Pass {
            Tags { "LightMode" = "ForwardBase" }
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_Control] 2D 0
                    SetTexture 1 [_Splat0] 2D 1
                    SetTexture 2 [_Splat1] 2D 2
                    SetTexture 3 [_Splat2] 2D 3
                    SetTexture 4 [_Splat3] 2D 4
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying highp vec2 uv;
varying mediump vec3 normal;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
uniform mediump vec4 glstate_lightmodel_ambient;
uniform mediump vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec2 uv;
varying mediump vec3 normal;
void main()
{
    mediump vec4 weights = texture2D(_Control, uv);
    mediump vec3 albedo = weights.r * texture2D(_Splat0, uv * _Splat0_ST.xy + _Splat0_ST.zw).rgb;
    albedo += weights.g * texture2D(_Splat1, uv * _Splat1_ST.xy + _Splat1_ST.zw).rgb;
    albedo += weights.b * texture2D(_Splat2, uv * _Splat2_ST.xy + _Splat2_ST.zw).rgb;
    albedo += weights.a * texture2D(_Splat3, uv * _Splat3_ST.xy + _Splat3_ST.zw).rgb;
    mediump float lambert = max(0.0, dot(normalize(normal), _WorldSpaceLightPos0.xyz));
    gl_FragColor = vec4(albedo * (glstate_lightmodel_ambient.rgb + _LightColor0.rgb * lambert), 1.0);
}
#endif
"
                }
                SubProgram "gles3 " {
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_Control] 2D 0
                    SetTexture 1 [_Splat0] 2D 1
                    SetTexture 2 [_Splat1] 2D 2
                    SetTexture 3 [_Splat2] 2D 3
                    SetTexture 4 [_Splat3] 2D 4
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in mediump vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out highp vec2 uv;
out mediump vec3 normal;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
uniform mediump vec4 glstate_lightmodel_ambient;
uniform mediump vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec2 uv;
in mediump vec3 normal;
out lowp vec4 _glesFragColor;
void main()
{
    mediump vec4 weights = texture(_Control, uv);
    mediump vec3 albedo = weights.r * texture(_Splat0, uv * _Splat0_ST.xy + _Splat0_ST.zw).rgb;
    albedo += weights.g * texture(_Splat1, uv * _Splat1_ST.xy + _Splat1_ST.zw).rgb;
    albedo += weights.b * texture(_Splat2, uv * _Splat2_ST.xy + _Splat2_ST.zw).rgb;
    albedo += weights.a * texture(_Splat3, uv * _Splat3_ST.xy + _Splat3_ST.zw).rgb;
    mediump float lambert = max(0.0, dot(normalize(normal), _WorldSpaceLightPos0.xyz));
    _glesFragColor = vec4(albedo * (glstate_lightmodel_ambient.rgb + _LightColor0.rgb * lambert), 1.0);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
