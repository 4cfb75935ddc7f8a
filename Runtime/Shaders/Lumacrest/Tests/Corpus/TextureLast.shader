// A texture property without its option block is fine as the last one: the scanner's texture
// state ends at the closing brace of the block.
Shader "Corpus/TextureLast" {
    Properties {
        _Color ("Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base", 2D) = "gray"
    }
    SubShader { Pass { SetTexture [_MainTex] } }
}
