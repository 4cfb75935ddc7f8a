/*
 * Registers the procedural classes once per process and gives each test its own substance system
 * and recording device. The fixture installs the system in its constructor, and its Make methods
 * create objects, give them runtime instance IDs and remember them. The destructor destroys the
 * remembered objects while the system is still installed and then uninstalls it. Linked data and
 * image pixels are not remembered, so whoever asks for them has to release them.
 */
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
#include "Runtime/Graphics/Procedural/SubstanceArchive.h"
#include "Runtime/Graphics/Procedural/SubstanceLinkedData.h"
#include "Runtime/Graphics/Procedural/SubstanceRequest.h"
#include "Runtime/Graphics/Procedural/SubstanceSystem.h"
#include "Runtime/Graphics/Tests/TextureRecordingDevice.h"

// The product leaves the procedural classes out of the registry; the tests enter them so that
// references resolve to them, class checks see them and files can hold them.
inline void EnsureProceduralClassesForTests()
{
    // The static's initializer runs a single time however many fixtures are built, so no class is
    // registered twice from here. InitializeAllClasses comes last, when the classes above are
    // already entered.
    static const bool registered = [] {
        EnsureTextureClassesRegistered();
        SubstanceArchive::RegisterClass();
        ProceduralMaterial::RegisterClass();
        ProceduralTexture::RegisterClass();
        Object::InitializeAllClasses();
        return true;
    }();
    (void)registered;
}

// Base for tests that work on objects in memory. A test must not destroy an object it got from
// MakePackage, MakeMaterial or MakeTexture, because the destructor destroys it again.
class ProceduralFixture : public ::testing::Test
{
protected:
    ProceduralFixture()
    {
        EnsureProceduralClassesForTests();
        // Members are constructed before this body runs, so the pointer handed over refers to a
        // finished system.
        SetSubstanceSystem(&system);
    }
    ~ProceduralFixture() override
    {
        // Materials go first, then textures, then packages, all before the system is uninstalled
        // and before the members themselves are destroyed.
        for (ProceduralMaterial* material : m_Materials)
            DestroySingleObject(material);
        for (ProceduralTexture* texture : m_Textures)
            DestroySingleObject(texture);
        for (SubstanceArchive* package : m_Packages)
            DestroySingleObject(package);
        SetSubstanceSystem(nullptr);
    }

    SubstanceArchive* MakePackage()
    {
        auto* package =
            static_cast<SubstanceArchive*>(SubstanceArchive::ProduceInstance(kMemSubstance, kCreateAndRegister));
        // The ID is what lets a reference find the object: the transfer tests write it into their
        // fixture bytes and expect it back.
        AssignRuntimeInstanceID(*package);
        m_Packages.push_back(package);
        return package;
    }

    ProceduralMaterial* MakeMaterial()
    {
        auto* material =
            static_cast<ProceduralMaterial*>(ProceduralMaterial::ProduceInstance(kMemSubstance, kCreateAndRegister));
        AssignRuntimeInstanceID(*material);
        m_Materials.push_back(material);
        return material;
    }
    ProceduralTexture* MakeTexture()
    {
        auto* texture =
            static_cast<ProceduralTexture*>(ProceduralTexture::ProduceInstance(kMemSubstance, kCreateAndRegister));
        AssignRuntimeInstanceID(*texture);
        m_Textures.push_back(texture);
        return texture;
    }
    static SubstanceLinkedData* MakeLinkedData(int count)
    {
        // This is raw memory with no constructor run, so the three fields are filled in by hand.
        // The caller gets two blocks, the structure and the 64 bytes it points to.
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
        // Eight bytes per pixel leave room for a 32-bit image with its whole mip chain. A 256 x 64
        // image needs 65536 bytes for its first level and 87388 for all nine, and gets 131136. The
        // pixels are not filled in, and the caller frees them with kMemSubstance.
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
    std::vector<SubstanceArchive*> m_Packages;
};
