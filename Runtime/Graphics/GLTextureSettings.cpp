/*
 * Works out the anisotropy a texture may use from process-wide user limits and sends its sampling
 * settings to the real device.
 */
#include "Runtime/Graphics/GLTextureSettings.h"

#include <algorithm>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
int s_UserMinAniso = 1;
int s_UserMaxAniso = 16;
} // namespace

int GLTextureSettings::GetEffectiveAniso() const
{
    if (m_Aniso == 0 || m_FilterMode == 0)
        return 1;
    // The maximum is applied last and so wins if the limits cross: m_Aniso 8 with limits 4 and 2
    // gives 2. An m_Aniso of 0 never gets here, so the minimum cannot switch anisotropy on.
    return std::min(std::max(m_Aniso, s_UserMinAniso), s_UserMaxAniso);
}

void GLTextureSettings::Apply(TextureID texture, int dimension, bool hasMipMap, int colorSpace) const
{
    GetRealGfxDevice().SetTextureParams(texture, dimension, m_FilterMode, m_WrapMode, GetEffectiveAniso(), hasMipMap,
                                        colorSpace);
}

void GLTextureSettings::SetAnisoLimits(int minimum, int maximum)
{
    s_UserMinAniso = minimum;
    s_UserMaxAniso = maximum;
    if (minimum < 1)
        ErrorString("gUserMinAniso < 1");
    if (maximum > 16)
        ErrorString("gUserMaxAniso > 16");
}

void GLTextureSettings::GetAnisoLimits(int& minimum, int& maximum)
{
    minimum = s_UserMinAniso;
    maximum = s_UserMaxAniso;
}
