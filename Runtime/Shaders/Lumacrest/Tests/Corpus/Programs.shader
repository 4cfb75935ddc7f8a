// Program blocks with sub-programs for several platforms and every kind of item.
Shader "Corpus/Programs" {
    SubShader {
        Pass {
            Program "vp" {
                SubProgram "gles " {
                    Keywords { "SPOT" "CORPUS_KEYWORD" }
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Matrix 0 [glstate_matrix_mvp]
                    Vector 4 [_Color]
                    Vector 5 [_V3] 3
                    Float 6 [_F]
                    ScalarInt 7 [_SI]
                    VectorInt 8 [_VI] 2
                    ScalarBool 9 [_SB]
                    VectorBool 10 [_VB] 4
                    ConstBuffer "CB0" 64
                    Vector 0 [_InCB]
                    Matrix 1 [_MatInCB] 3
                    BindCB "CB0" 1
                    SetBuffer 2 [_Buf]
"!!GLES
void main() {}"
                }
                SubProgram "d3d9 " { Keywords { "SPOT" } "d3d9 program" }
                SubProgram { "no platform" }
            }
            Program "fp" {
                SubProgram "gles " {
                    SetTexture 0 [_MainTex] 2D 1
                    SetTexture 2 [_Other] 3D
                    SetTexture [_Auto] Cube
                    "!!GLES fragment"
                }
                SubProgram "glesdesktop " { "desktop" }
            }
        }
    }
}
