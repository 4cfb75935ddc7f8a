// Every property kind, attributes and texture option blocks.
Shader "Corpus/Properties" {
    Properties {
        [HideInInspector] [Header] _Color ("Main Color", Color) = (1, 0.5, 0.25, 0.75)
        _V ("v", Float) = (1,2,3)
        _Vec ("vec", Vector) = (1,2,3,4)
        _Col3 ("c3", Color) = (0.5, 0.5, 0.5)
        _F ("f", Float) = 2.5
        _I ("i", Int) = 3
        [perrendererdata] _R ("r", Range(0, 2)) = 1
        _T ("t", 2D) = "white" { TexGen CubeReflect }
        _Cube ("c", Cube) = "" { Matrix [_M] LightmapMode 3D }
        _Plain ("p", Rect) = "black" { }
    }
    SubShader { Pass { } }
}
