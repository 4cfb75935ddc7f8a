#pragma once
// Font objects for tests: the font, texture and material classes registered once, and fonts,
// textures and materials made through the class registry and destroyed with the test.

#include <vector>

#include "Runtime/Text/Font.h"

class Texture2D;
namespace Corva
{
class Material;
}

namespace FontTesting
{
void EnsureFontClassesRegistered();

// A record as a static font's asset stores it.
CharacterInfo Record(UInt32 index, float width, int size = 0, int style = 0);

class FontObjects
{
public:
    FontObjects();
    ~FontObjects();
    FontObjects(const FontObjects&) = delete;
    FontObjects& operator=(const FontObjects&) = delete;

    // Reset to defaults, as the factory's callers do.
    Font& MakeFont();
    Texture2D& MakeTexture(int width, int height);
    Corva::Material& MakeMaterial();

private:
    std::vector<Object*> m_Objects;
};
} // namespace FontTesting
