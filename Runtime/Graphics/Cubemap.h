#pragma once
// The cube texture: a Texture2D holding six square faces back to back (+X, -X, +Y, -Y, +Z, -Z),
// uploaded as one cube and always sampled with clamped addressing.

#include <vector>

#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Graphics/Texture2D.h"

class Cubemap : public Texture2D
{
    CORVA_OBJECT_CLASS(Cubemap, Texture2D, 89)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    Cubemap(int memoryLabel, ObjectCreationMode mode);
    ~Cubemap() override;

    int GetDimension() const override { return 4; }
    void UploadTexture(bool forced) override;
    // The image count asked for is ignored: a cube has six.
    bool InitTexture(int width, int height, TextureFormat format, int flags, int imageCount,
                     intptr_t nativeTexture = 0) override;
    void RebuildMipMap() override;

    const std::vector<PPtr<Texture2D>>& GetSourceTextures() const { return m_SourceTextures; }

private:
    std::vector<PPtr<Texture2D>> m_SourceTextures;
};

// A new registered cube map with default settings, as the builtin textures make theirs.
Cubemap* CreateCubemapObject();
