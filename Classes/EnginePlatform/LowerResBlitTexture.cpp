/*
 * Builds the texture in labelled object memory, giving it its instance ID before the reset and the
 * after-load step, and derives its texel size from the target's size.
 */
#include "Classes/EnginePlatform/LowerResBlitTexture.h"

#include <new>

#include "Runtime/Core/Objects/ObjectMemory.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

LowerResBlitTexture* LowerResBlitTexture::Create(int memoryLabel)
{
    void* memory = AllocateObjectMemory(sizeof(LowerResBlitTexture), memoryLabel);
    auto* texture = new (memory) LowerResBlitTexture(memoryLabel, kCreateAndRegister);
    AssignRuntimeInstanceID(*texture);
    texture->ResetToDefaults();
    texture->OnAfterLoad(4);
    return texture;
}

void LowerResBlitTexture::SetTargetSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
    // A side of 0 or less gets texel size 1 instead of a division by zero: 640 by 0 gives 1/640
    // and 1.
    SetTexelSize(width > 0 ? 1.0f / float(width) : 1.0f, height > 0 ? 1.0f / float(height) : 1.0f);
}
