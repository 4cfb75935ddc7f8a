Shader "A" { }
// Comments and blank lines after the shader are fine.

