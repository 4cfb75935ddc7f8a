// The Dunvelo picture: the background layer over black, then the foreground layer where its alpha
// covers, as the machine's own composition lays them.
Shader "Arcade/DunveloScreen" {
    Properties {
        _Background ("Background", 2D) = "black" { }
        _Foreground ("Foreground", 2D) = "black" { }
    }
    SubShader {
        Tags { "RenderType" = "Opaque" }
        Pass {
            Cull Off
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_Background] 2D 0
                    SetTexture 1 [_Foreground] 2D 1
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
uniform sampler2D _Background;
uniform sampler2D _Foreground;
varying highp vec2 uv;
void main()
{
    lowp vec4 back = texture2D(_Background, uv);
    lowp vec4 front = texture2D(_Foreground, uv);
    lowp vec3 c = mix(back.rgb * back.a, front.rgb, front.a);
    gl_FragColor = vec4(c, 1.0);
}
#endif
"
                }
                SubProgram "gles3 " {
                    Bind "vertex" Vertex
                    Bind "texcoord" TexCoord0
                    SetTexture 0 [_Background] 2D 0
                    SetTexture 1 [_Foreground] 2D 1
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
uniform sampler2D _Background;
uniform sampler2D _Foreground;
in highp vec2 uv;
out lowp vec4 _glesFragColor;
void main()
{
    lowp vec4 back = texture(_Background, uv);
    lowp vec4 front = texture(_Foreground, uv);
    lowp vec3 c = mix(back.rgb * back.a, front.rgb, front.a);
    _glesFragColor = vec4(c, 1.0);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
