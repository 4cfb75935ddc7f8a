#pragma once
// A procedural system installed for one test, with a recording device, and procedural materials
// and textures made and destroyed for the test.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Graphics/Procedural/SubstanceLinkedData.h"
#include "Runtime/Graphics/Procedural/SubstanceRequest.h"
#include "Runtime/Graphics/Procedural/SubstanceSystem.h"
#include "Runtime/Graphics/Tests/TextureRecordingDevice.h"

class ProceduralFixture : public ::testing::Test
{
protected:
    ProceduralFixture() { SetSubstanceSystem(&system); }
    ~ProceduralFixture() override
    {
        for (ProceduralMaterial* material : m_Materials)
            DestroySingleObject(material);
        for (ProceduralTexture* texture : m_Textures)
            DestroySingleObject(texture);
        SetSubstanceSystem(nullptr);
    }

    ProceduralMaterial* MakeMaterial()
    {
        auto* material =
            static_cast<ProceduralMaterial*>(ProceduralMaterial::ProduceInstance(kMemSubstance, kCreateAndRegister));
        m_Materials.push_back(material);
        return material;
    }
    ProceduralTexture* MakeTexture()
    {
        auto* texture =
            static_cast<ProceduralTexture*>(ProceduralTexture::ProduceInstance(kMemSubstance, kCreateAndRegister));
        m_Textures.push_back(texture);
        return texture;
    }
    static SubstanceLinkedData* MakeLinkedData(int count)
    {
        auto* data = static_cast<SubstanceLinkedData*>(
            MallocWithLabel(sizeof(SubstanceLinkedData), 16, kMemSubstance, 0, __FILE__, __LINE__));
        data->linkedData = MallocWithLabel(64, 16, kMemSubstance, 0, __FILE__, __LINE__);
        data->engineHandle = nullptr;
        data->referenceCount = count;
        return data;
    }
    static SubstanceInput MakeInput(const char* name, int internalType)
    {
        SubstanceInput input;
        input.name = name;
        input.internalType = internalType;
        return input;
    }
    static GeneratedImage MakeImage(int width, int height, int mipCount)
    {
        GeneratedImage image;
        image.pixels = static_cast<UInt8*>(MallocWithLabel((size_t)width * height * 8 + 64, 16, kMemSubstance, 0,
                                                           __FILE__, __LINE__));
        image.width = (UInt16)width;
        image.height = (UInt16)height;
        image.mipCount = (UInt8)mipCount;
        return image;
    }

    ScopedTextureDevice device;
    SubstanceSystem system;

private:
    std::vector<ProceduralMaterial*> m_Materials;
    std::vector<ProceduralTexture*> m_Textures;
};
