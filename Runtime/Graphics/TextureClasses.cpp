// Registration of the texture classes with the object model; this library sits above the core,
// whose class table only lists them.

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Graphics/Texture2D.h"

void RegisterTextureClasses()
{
    if (!Object::HasClassCallbacks(Texture::ClassID))
        Object::RegisterClassCallbacks(Texture::ClassID, &Texture::RegisterClass, nullptr, nullptr, nullptr);
    if (!Object::HasClassCallbacks(Texture2D::ClassID))
        Object::RegisterClassCallbacks(Texture2D::ClassID, &Texture2D::RegisterClass, nullptr, nullptr, nullptr);
}
