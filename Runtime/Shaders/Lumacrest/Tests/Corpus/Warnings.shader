// Written to produce exactly two warnings.
Shader "Corpus/Warnings" {
#warning first warning
    SubShader {
#warning second warning
        Pass { }
    }
    Fallback "Plain"
}
