// Render-state commands with literals and references, blocks and texture stages.
Shader "Corpus/RenderState" {
    SubShader {
        Pass { }
        Pass {
            Cull Front
            ZWrite [_ZWrite]
            ZTest Greater
            AlphaTest GEqual [_Cutoff]
            Blend One One, Zero One
            BlendOp RevSub, Max
            ColorMask RGB
            Offset -1, [_Units]
            Lighting On
            SeparateSpecular On
            AlphaToMask On
            Color (1, 0.5, 0)
            ColorMaterial AmbientAndDiffuse
            GpuProgramID 7
            Material { Diffuse [_Color] Ambient (0.1, 0.2, 0.3, 0.4) Specular (1, 1, 1) Emission (0, 0, 0, 0) Shininess [_Shin] }
            Fog { Mode Linear Color (0.5, 0.5, 0.5, 1) Density 0.1 Range 1, 10 }
            Stencil {
                Ref 2 ReadMask 7 WriteMask [_WM]
                Comp Equal Pass Replace Fail Zero ZFail IncrWrap
                CompFront Less PassFront Keep FailFront Invert ZFailFront DecrSat
                CompBack Never PassBack IncrSat FailBack DecrWrap ZFailBack Zero
            }
            BindChannels { Bind "Vertex", vertex Bind "texcoord", texcoord0 Bind "normal", normal }
            SetTexture [_MainTex] { combine texture * primary DOUBLE }
            SetTexture [_Second] { ConstantColor (1, 0, 0, 1) combine previous * one - texture, texture Matrix [_TexMat] }
            SetTexture [_Third]
        }
    }
}
