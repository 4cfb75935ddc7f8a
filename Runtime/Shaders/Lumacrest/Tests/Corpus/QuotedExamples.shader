// The commands the descriptions of the format quote, one pass each.
Shader "Corpus/QuotedExamples" {
    Properties {
        _V ("v", Float) = (1,2,3)
        _R ("r", Range(0, 2)) = 1
        _T ("t", 2D) = "white" { TexGen CubeReflect }
    }
    SubShader {
        Tags { "LightMode"="Sub" }
        Pass { Blend SrcAlpha OneMinusSrcAlpha }
        Pass { Blend One One, Zero One }
        Pass { Blend ConstantColor Zero }
        Pass { ZWrite [_ZWrite] }
        Pass { ZWrite On }
        Pass { ZTest On }
        Pass { AlphaTest Greater [_Cutoff] }
        Pass { Color (1, 0.5, 0) }
        Pass { Color [_Color] }
        Pass { Fog { Mode Global } }
        Pass { Fog { Range 1, 10 } }
        Pass { Tags { "LightMode"="X" } }
        Pass { Name "base" }
        Pass { SetTexture [_MainTex] { combine texture * primary DOUBLE } }
        Pass { SetTexture [_MainTex] { combine texture * primary DOUBLE, texture } }
        Pass { SetTexture [_T] { combine previous * one - texture } }
        Pass { BindChannels { Bind "Vertex", vertex Bind "texcoord", texcoord0 } }
        Pass { ZTest [_ZTest] ZWrite Off }
        Pass { SetTexture [_T] { combine texture * one - previous } }
    }
    Fallback "Plain"
}
