// The remaining command alternatives and combiner forms.
Shader "Corpus/MoreCommands" {
    Category {
        ZTest Off
        ZWrite On
        Cull Off
        Blend Off
        Fog { Color [_FogColor] Mode Global Density [_D] Range [_S], [_E] }
        SubShader {
            Blend SrcAlpha OneMinusSrcAlpha
            BlendOp Add
            Pass {
                ZTest [_ZTest]
                AlphaTest Off
                AlphaTest [_AT] 0.5
                Cull [_Cull]
                ColorMask [_CM]
                Lighting Off
                SeparateSpecular Off
                AlphaToMask [_ATM]
                ZWrite Off
                ColorMask Off
                Color [_Color]
                Blend [_Src] [_Dst]
                BlendOp [_Op]
                Stencil { Comp [_SC] Pass [_SP] }
                Material { Shininess 0.5 }
                ColorMaterial Emission
                SetTexture [_A] { combine previous + texture }
                SetTexture [_B] { combine previous + - texture QUAD }
                SetTexture [_C] { combine previous - texture }
                SetTexture [_D] { combine previous dot3 constant }
                SetTexture [_E] { combine previous dot3rgba primary }
                SetTexture [_F] { combine texture lerp(previous alpha) previous }
                SetTexture [_G] { combine texture * primary + previous }
                SetTexture [_H] { combine texture * primary + - previous }
                SetTexture [_I] { combine texture * constant - previous Double }
                SetTexture [_J] { combine one - texture alpha }
                SetTexture [_K] { ConstantColor [_KC] combine texture }
                SetTexture [_L] { }
            }
        }
    }
}
