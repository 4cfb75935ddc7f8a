// The room's solid things (cabinet bodies, the floor, the walls, the jukebox): the texture times the
// material's colour, lit per vertex by the scene's ambient light and its directional light,
//   colour = texel x _Color x (glstate_lightmodel_ambient + _LightColor0 x (0.5 + 0.5 x N . L)),
// N the normal in world space, L the direction towards the light. The light wraps half way round
// (0.5 + 0.5 N . L rather than max (0, N . L)), so that faces turned from the one light still show
// their shape instead of the ambient's flat grey: the tour looks at cabinets from both sides of the room.
Shader "Arcade/RoomLit" {
    Properties {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB)", 2D) = "white" { }
    }
    SubShader {
        Tags { "RenderType" = "Opaque" }
        Pass {
            Name "FORWARDBASE"
            Tags { "LightMode" = "ForwardBase" }
            Cull Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D 0
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform mediump vec4 glstate_lightmodel_ambient;
uniform mediump vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying lowp vec3 light;
varying mediump vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    mediump vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    mediump float wrapped = 0.5 + 0.5 * dot(normal, normalize(_WorldSpaceLightPos0.xyz));
    light = glstate_lightmodel_ambient.rgb + _LightColor0.rgb * wrapped;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying lowp vec3 light;
varying mediump vec2 uv;
void main()
{
    lowp vec4 albedo = texture2D(_MainTex, uv) * _Color;
    gl_FragColor = vec4(albedo.rgb * light, 1.0);
}
#endif
"
                }
                SubProgram "gles3 " {
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_MainTex] 2D 0
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in mediump vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform mediump vec4 glstate_lightmodel_ambient;
uniform mediump vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
out lowp vec3 light;
out mediump vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    mediump vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    mediump float wrapped = 0.5 + 0.5 * dot(normal, normalize(_WorldSpaceLightPos0.xyz));
    light = glstate_lightmodel_ambient.rgb + _LightColor0.rgb * wrapped;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in lowp vec3 light;
in mediump vec2 uv;
out lowp vec4 _glesFragColor;
void main()
{
    lowp vec4 albedo = texture(_MainTex, uv) * _Color;
    _glesFragColor = vec4(albedo.rgb * light, 1.0);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
