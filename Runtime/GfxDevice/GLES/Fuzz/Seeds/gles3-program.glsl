!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
void main()
{
    gl_Position = _glesVertex;
}
#endif
#ifdef FRAGMENT
precision mediump float;
out lowp vec4 _glesFragColor;
uniform sampler2D _MainTex;
void main()
{
    _glesFragColor = texture(_MainTex, vec2(0.5));
}
#endif
