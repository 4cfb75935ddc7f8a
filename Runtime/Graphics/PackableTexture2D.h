/*
 * Adapts one existing texture to the packing interface, holding nothing but a pointer to it. Calls
 * therefore act on the live texture, and several views of the same texture see each other's
 * changes.
 */
#pragma once
// A Texture2D as atlas packing sees it: packing reaches the texture's pixels, its re-creation and
// upload, and the image and device helpers behind them only through this view.

#include "Runtime/Core/Atlas/PackableTexture.h"

class Texture2D;

class PackableTexture2D final : public PackableTexture
{
public:
    // Takes a reference, so the stored pointer starts out non-null and the methods use it without
    // a check.
    explicit PackableTexture2D(Texture2D& texture) : m_Texture(&texture) {}

    // Gives mutable access even from a const view, because constness covers the pointer and not
    // the texture.
    Texture2D& GetTexture() const { return *m_Texture; }

    const char* GetName() const override;
    int GetDataWidth() const override;
    int GetDataHeight() const override;
    int GetTextureFormat() const override;
    bool HasMipMap() const override;
    int CountDataMipmaps() const override;
    bool InitTexture(int width, int height, int format, int options, int imageCount) override;
    UInt8* GetRawImageData() override;
    size_t GetRawImageDataSize() const override;
    void RebuildMipMap() override;
    void MakeNoLongerReadable() override;
    void UploadAfterLoad() override;
    bool BlitLevelInto(PackableTexture& atlas, int level, int sourceWidth, int sourceHeight, int x, int y, int width,
                       int height) override;
    size_t CalculateImageSize(int width, int height, int format) const override;
    void CopyCompressedBlockRows(const UInt8* source, int sourceWidth, int sourceHeight, UInt8* destination,
                                 int destinationWidth, int bytesPerBlock) const override;
    void ConvertDXT1BlocksToDXT5(const UInt8* source, int sourceWidth, int sourceHeight, UInt8* destination,
                                 int destinationWidth) const override;
    int GetMaxTextureSize() const override;

private:
    // Not owned: the view never deletes it, and the texture must outlive the view.
    Texture2D* m_Texture;
};
