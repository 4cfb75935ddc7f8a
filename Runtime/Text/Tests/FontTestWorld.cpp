/*
 * Makes engine objects for the font tests and ties their lifetime to the FontObjects that produced
 * them. Constructing one registers the engine classes if needed, each Make method adds its object
 * to a shared list, and the destructor empties the world from that list, so returned references
 * end with it.
 */
#include "Runtime/Text/Tests/FontTestWorld.h"

#include <gtest/gtest.h>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"

namespace FontTesting
{
void EnsureFontClassesRegistered()
{
    // The static's initialiser runs once per process, however many FontObjects are constructed.
    static const bool registered = [] {
        RegisterTextureClasses();
        RegisterMaterialClass();
        RegisterFontClass();
        RegisterEngineClassCallbacks();
        Object::InitializeAllClasses();
        return true;
    }();
    (void)registered;
}

CharacterInfo Record(UInt32 index, float width, int size, int style)
{
    CharacterInfo record;
    record.index = index;
    record.width = width;
    record.size = size;
    record.style = style;
    // These are all binary fractions, exact in a float, so tests can compare them for equality.
    record.uv = Rectf(0.25f, 0.5f, 0.125f, -0.0625f);
    record.vert = Rectf(1.0f, -2.0f, 8.0f, -10.0f);
    return record;
}

FontObjects::FontObjects()
{
    EnsureFontClassesRegistered();
}

FontObjects::~FontObjects()
{
    // Newest first: a material made after a texture is destroyed before it.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        DestroySingleObject(*it);
}

Font& FontObjects::MakeFont()
{
    auto* font = static_cast<Font*>(Object::Produce(Font::ClassID, 0, kMemFont, kCreateAndRegister));
    font->ResetToDefaults();
    m_Objects.push_back(font);
    return *font;
}

Texture2D& FontObjects::MakeTexture(int width, int height)
{
    auto* texture =
        static_cast<Texture2D*>(Object::Produce(Texture2D::ClassID, 0, kMemTexture, kCreateAndRegister));
    m_Objects.push_back(texture);
    // ASSERT_TRUE returns without a value, which a function returning a reference cannot do.
    EXPECT_TRUE(texture->InitTexture(width, height, (TextureFormat)1, 0, 1));
    return *texture;
}

Corva::Material& FontObjects::MakeMaterial()
{
    auto* material = static_cast<Corva::Material*>(
        Object::Produce(Corva::Material::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    m_Objects.push_back(material);
    return *material;
}
} // namespace FontTesting
