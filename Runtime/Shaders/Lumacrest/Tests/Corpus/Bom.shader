Shader "Corpus/Bom" { SubShader { Pass { ZTest On AlphaTest On 0.5 } } }
