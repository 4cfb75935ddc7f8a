Shader "Unclosed" {
    SubShader { Pass { ZWrite Off }
