#pragma once
// Where the fixed-function values the generated programs read sit among the built-in vectors, and the
// per-object matrix slots of a program's built-in index table (both in table order).

constexpr int kShaderVecFFColor = 101;
constexpr int kShaderVecFFTextureEnvColor0 = 102;
constexpr int kShaderVecFFMaterialEmission = 110;
constexpr int kShaderVecFFMaterialAmbient = 111;
constexpr int kShaderVecFFMaterialDiffuse = 112;
constexpr int kShaderVecFFMaterialSpecular = 113;
constexpr int kShaderVecFFMaterialShininess = 114;
constexpr int kShaderVecFFAlphaTestReference = 115;
constexpr int kShaderVecFFFogColor = 116;
constexpr int kShaderVecFFFogParams = 117;

enum ObjectMatrixSlot
{
    kObjectMatrixMVP = 0,
    kObjectMatrixModelView = 1,
    kObjectMatrixObject2World = 2,
    kObjectMatrixWorld2Object = 3,
    kObjectMatrixTransposeModelView = 4,
    kObjectMatrixInvTransModelView = 5,
    kObjectMatrixTexture0 = 6,
    kObjectMatrixNormal = 14,
};
