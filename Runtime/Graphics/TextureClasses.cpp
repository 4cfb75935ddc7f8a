// Registration of the texture classes with the object model; this library sits above the core,
// whose class table only lists them.

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"

void RegisterTextureClasses()
{
    if (!Object::HasClassCallbacks(Texture::ClassID))
        Object::RegisterClassCallbacks(Texture::ClassID, &Texture::RegisterClass, nullptr, nullptr, nullptr);
    if (!Object::HasClassCallbacks(Texture2D::ClassID))
        Object::RegisterClassCallbacks(Texture2D::ClassID, &Texture2D::RegisterClass, nullptr, nullptr, nullptr);
    if (!Object::HasClassCallbacks(Cubemap::ClassID))
        Object::RegisterClassCallbacks(Cubemap::ClassID, &Cubemap::RegisterClass, nullptr, nullptr, nullptr);
    if (!Object::HasClassCallbacks(Texture3D::ClassID))
        Object::RegisterClassCallbacks(Texture3D::ClassID, &Texture3D::RegisterClass, nullptr, nullptr, nullptr);
}
