#pragma once
// The sampling settings every texture carries, and the engine-wide anisotropy limits they are
// clamped to when applied to the device.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct GLTextureSettings
{
    int m_FilterMode = 1;  // 0 point, 1 bilinear, 2 trilinear
    int m_Aniso = 1;       // 0 none
    float m_MipBias = 0.0f;
    int m_WrapMode = 0;  // 0 repeat, 1 clamp

    static const char* GetTypeString() { return "GLTextureSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FilterMode, "m_FilterMode");
        transfer.Transfer(m_Aniso, "m_Aniso");
        transfer.Transfer(m_MipBias, "m_MipBias");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
    }

    void Reset() { *this = GLTextureSettings(); }
    // The anisotropy the device is sent: 1 without anisotropy or with point filtering, otherwise
    // m_Aniso within the user limits.
    int GetEffectiveAniso() const;
    // Sends the settings for one device texture through the real device.
    void Apply(TextureID texture, int dimension, bool hasMipMap, int colorSpace) const;

    // The user limits every texture's anisotropy is held in; values outside 1..16 are logged as
    // errors and used all the same.
    static void SetAnisoLimits(int minimum, int maximum);
    static void GetAnisoLimits(int& minimum, int& maximum);
};
