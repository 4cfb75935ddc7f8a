/*
 * Sets the starting contents of the built-in value store and records where a program reads its
 * per-object parameters. Both Check methods look the name up in the built-in tables; a miss
 * returns false and leaves mat unchanged.
 */
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"

BuiltinShaderParamValues::BuiltinShaderParamValues()
{
    for (Vector4f& vector : m_Vectors)
        vector = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    // Lights that were never set shine along +x rather than from the origin.
    for (int i = 0; i < 8; ++i)
        m_Vectors[kShaderVecLight0Position + i].x = 1.0f;
    for (Matrix4x4f& matrix : m_Matrices)
        matrix.SetZero();
    m_Scale = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
}

bool BuiltinShaderParamIndices::CheckMatrixParam(const char* name, int index, int rowCount, int colCount, int cbID)
{
    int found;
    if (!FindBuiltinObjectMatrixParam(name, found))
        return false;
    mat[found] = {index, (uint16_t)rowCount, (uint16_t)colCount, cbID};
    return true;
}

bool BuiltinShaderParamIndices::CheckVectorParam(const char* name, int index, int dim, int cbID)
{
    int found;
    if (!FindBuiltinObjectVectorParam(name, found))
        return false;
    // The scale takes slot 15, just after the matrix slots 0 to 14, and is stored as dim rows by
    // one column.
    mat[kBuiltinIndexScale] = {index, (uint16_t)dim, 1, cbID};
    return true;
}
