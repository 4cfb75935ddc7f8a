// CorvaEngine.Texture, CorvaEngine.Texture2D and CorvaEngine.RenderTexture: sizes, sampler setters
// and the native texture name; creation from a script, pixel writes, picture loading, upload and
// PNG encoding behind the readable rule; a render texture's own stored size.
#include <mono/metadata/object.h>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Graphics/ImageDecoders.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
Texture& TextureOf(MonoObject* self)
{
    return *ScriptingObjectToObjectOrRaise<Texture>(self);
}

// Pixel access from scripts raises for a texture that gave its memory up; nothing else happens.
Texture2D& ReadableTexture2D(MonoObject* self)
{
    Texture2D& texture = *ScriptingObjectToObjectOrRaise<Texture2D>(self);
    if (!texture.IsReadable())
        RaiseCorvaException("%s", Texture2DNotReadableMessage(texture.GetName()).c_str());
    return texture;
}

int Texture_Internal_GetWidth(MonoObject* texture) { return TextureOf(texture).GetDataWidth(); }
int Texture_Internal_GetHeight(MonoObject* texture) { return TextureOf(texture).GetDataHeight(); }
void Texture_set_filterMode(MonoObject* self, int mode) { TextureOf(self).SetFilterMode(mode); }
void Texture_set_wrapMode(MonoObject* self, int mode) { TextureOf(self).SetWrapMode(mode); }
int Texture_GetNativeTextureID(MonoObject* self) { return (int)TextureOf(self).GetNativeTextureID(); }

// The native creation destroys a texture it refused; the exception does not return. The wrapper
// is connected once the texture is made and uploaded, which neither step looks at.
void Texture2D_Internal_Create(MonoObject* managed, int width, int height, int format, int mipmap, int linear,
                               intptr_t nativeTexture)
{
    Texture2D* texture = CreateTexture2DForScript(width, height, (TextureFormat)format, ScriptingBoolToBool(mipmap),
                                                  ScriptingBoolToBool(linear), nativeTexture);
    if (!texture)
        RaiseCorvaException("Failed to create texture because of invalid parameters.");
    ConnectScriptingWrapper(managed, texture);
}

void Texture2D_INTERNAL_CALL_SetPixel(MonoObject* self, int x, int y, const ColorRGBAf* color)
{
    ReadableTexture2D(self).SetPixel(0, x, y, *color);
}

// A null colour array counts as empty; the texture checks the block against the count.
void Texture2D_SetPixels(MonoObject* self, int x, int y, int blockWidth, int blockHeight, MonoArray* colors,
                         int mipLevel)
{
    Texture2D& texture = ReadableTexture2D(self);
    const int count = colors ? ScriptingArrayLength(colors) : 0;
    const ColorRGBAf* first = count ? ScriptingArrayElements<ColorRGBAf>(colors) : nullptr;
    texture.SetPixels(x, y, blockWidth, blockHeight, count, first, mipLevel, 0);
}

// No readable check: a picture replaces the texture's content whatever it was.
unsigned char Texture2D_LoadImage(MonoObject* self, MonoArray* bytes)
{
    Texture2D& texture = *ScriptingObjectToObjectOrRaise<Texture2D>(self);
    const int size = bytes ? ScriptingArrayLength(bytes) : 0;
    const void* data = size ? ScriptingArrayElements<UInt8>(bytes) : nullptr;
    const TextureFormat format = texture.GetTextureFormat();
    const bool compress = format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5;
    return LoadImageIntoTexture(texture, data, (size_t)size, compress, false) ? 1 : 0;
}

void Texture2D_Apply(MonoObject* self, int updateMipmaps, int makeNoLongerReadable)
{
    ReadableTexture2D(self).Apply(ScriptingBoolToBool(updateMipmaps), ScriptingBoolToBool(makeNoLongerReadable));
}

MonoArray* Texture2D_EncodeToPNG(MonoObject* self)
{
    Texture2D& texture = ReadableTexture2D(self);
    dynamic_array<UInt8> buffer(kMemTempAlloc);
    if (!texture.EncodeToPNG(buffer))
        return nullptr;
    return CreateScriptingArrayFromData(GetScriptingManager()->GetCommonClasses().byteClass, buffer.data(),
                                        (int)buffer.size(), 1);
}

// The size the render texture was given, whether or not it has been created on the device.
int RenderTexture_Internal_GetWidth(MonoObject* texture)
{
    return ScriptingObjectToObjectOrRaise<RenderTexture>(texture)->GetWidth();
}

int RenderTexture_Internal_GetHeight(MonoObject* texture)
{
    return ScriptingObjectToObjectOrRaise<RenderTexture>(texture)->GetHeight();
}

const InternalCallEntry kTextureCalls[] = {
    {"CorvaEngine.Texture::Internal_GetWidth", (const void*)&Texture_Internal_GetWidth},
    {"CorvaEngine.Texture::Internal_GetHeight", (const void*)&Texture_Internal_GetHeight},
    {"CorvaEngine.Texture::set_filterMode", (const void*)&Texture_set_filterMode},
    {"CorvaEngine.Texture::set_wrapMode", (const void*)&Texture_set_wrapMode},
    {"CorvaEngine.Texture::GetNativeTextureID", (const void*)&Texture_GetNativeTextureID},
    {"CorvaEngine.Texture2D::Internal_Create", (const void*)&Texture2D_Internal_Create},
    {"CorvaEngine.Texture2D::INTERNAL_CALL_SetPixel", (const void*)&Texture2D_INTERNAL_CALL_SetPixel},
    {"CorvaEngine.Texture2D::SetPixels", (const void*)&Texture2D_SetPixels},
    {"CorvaEngine.Texture2D::LoadImage", (const void*)&Texture2D_LoadImage},
    {"CorvaEngine.Texture2D::Apply", (const void*)&Texture2D_Apply},
    {"CorvaEngine.Texture2D::EncodeToPNG", (const void*)&Texture2D_EncodeToPNG},
    {"CorvaEngine.RenderTexture::Internal_GetWidth", (const void*)&RenderTexture_Internal_GetWidth},
    {"CorvaEngine.RenderTexture::Internal_GetHeight", (const void*)&RenderTexture_Internal_GetHeight},
};
} // namespace

void AddTextureBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kTextureCalls));
}
