#include "Runtime/Terrain/ImposterRenderTexture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Terrain/TreePrototypeData.h"

namespace
{
constexpr float kPi = 3.14159265358979323846f;
}

ImposterRenderTexture::ImposterRenderTexture(TreeDatabase& database)
    : m_Database(&database), m_LastPitch(std::numeric_limits<float>::infinity()),
      m_LastYaw(std::numeric_limits<float>::infinity())
{
    m_CameraMatrix.SetIdentity();
    RenderTexture::AdjustInternalUseCount(1);
    m_RenderTexturesAvailable = RenderTexture::IsEnabled();
    // The layout costs nothing and the billboard vertices read it even while no atlas exists.
    m_Width = ComputeLayout(database.GetPrototypeData(), m_Rects);
    RenderTexture::AdjustInternalUseCount(-1);
}

ImposterRenderTexture::~ImposterRenderTexture() = default;

bool ImposterRenderTexture::UpdateImposters(Camera&)
{
    return false;
}

int ImposterRenderTexture::ComputeLayout(const std::vector<TreePrototypeData>& prototypes, std::vector<Rectf>& rects)
{
    rects.assign(prototypes.size(), Rectf(0, 0, 0, 0));
    float sum = 0.0f;
    for (const TreePrototypeData& prototype : prototypes)
        sum += (float)kTextureHeight * std::min(prototype.aspectRatio, 1.0f) + 1.0f;
    // The power of two nearest the summed widths (the larger on a tie), at most the cap.
    const float rounded = sum + 0.5f;
    const unsigned e = rounded < 1.0f ? 0u : (rounded > 65536.0f ? 65536u : (unsigned)rounded);
    unsigned p = 1;
    while (p < e)
        p <<= 1;
    unsigned width = (e - p / 2 < p - e) ? p / 2 : p;
    width = std::min(width, (unsigned)kMaxTextureWidth);
    if (width == 0)
        width = 1;
    const float texel = 1.0f / (float)width;
    float offset = 0.0f;
    for (size_t i = 0; i < prototypes.size(); ++i)
    {
        const float share = (float)kTextureHeight * std::min(prototypes[i].aspectRatio, 1.0f) / sum;
        rects[i] = Rectf(offset + texel, 0.0f, share - 2.0f * texel, 1.0f);
        offset += share;
    }
    return (int)width;
}

float ImposterRenderTexture::WrapAngle(float d)
{
    const float turn = 2.0f * kPi;
    float wrapped = d - std::floor(d / turn) * turn;
    if (wrapped > kPi)
        wrapped -= turn;
    return wrapped;
}

bool ImposterRenderTexture::TakeViewAngles(float pitch, float yaw)
{
    const float inf = std::numeric_limits<float>::infinity();
    if (m_LastPitch != inf && std::fabs(WrapAngle(pitch - m_LastPitch)) < kRerenderAngle && m_LastYaw != inf &&
        std::fabs(WrapAngle(yaw - m_LastYaw)) < kRerenderAngle)
        return false;
    m_LastPitch = pitch;
    m_LastYaw = yaw;
    return true;
}

void ImposterRenderTexture::GetBillboardParams(float& pitchTerm, float& squashScale) const
{
    float d = m_LastPitch * (180.0f / kPi);
    if (d > 90.0f)
        d -= 360.0f;
    pitchTerm = 1.0f - std::cos(d * (kPi / 180.0f));
    squashScale = 0.0f;
    if (std::fabs(d) >= 40.0f)
    {
        const float s = std::clamp((std::fabs(d) - 40.0f) / 50.0f, 0.0f, 1.0f);
        squashScale = 3.0f * s * s - 2.0f * s * s * s;
    }
    squashScale = std::max(squashScale, 0.1f);
}
