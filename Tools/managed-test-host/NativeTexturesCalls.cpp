// The texture tests' own native calls: pictures written and read with libpng and libjpeg directly,
// never through the engine's codecs that the tests check; a texture's format, mip count and the
// pixels it keeps; a level of its GL texture read back from the device; whether a name is a GL
// texture; the texture allocator's peak; entries of the loaded build's resource table; and a
// render texture of a size, which scripts cannot make.
#include <GLES3/gl3.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>
#include <png.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Managers/ResourceManager.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Tools/managed-test-host/NativeTestCalls.h"

namespace
{
MonoArray* ByteArray(const void* data, size_t size)
{
    MonoArray* bytes = ScriptingArrayNew(mono_get_byte_class(), int(size));
    if (size)
        std::memcpy(ScriptingArrayElements<uint8_t>(bytes), data, size);
    return bytes;
}

// RGBA rows top first, as PNG stores them; null when the pixels do not fill the size.
MonoArray* EncodeTestPNG(MonoArray* rgba, int width, int height)
{
    if (!rgba || width <= 0 || height <= 0 || ScriptingArrayLength(rgba) != width * height * 4)
        return nullptr;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    const void* pixels = ScriptingArrayElements<uint8_t>(rgba);
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr))
        return nullptr;
    std::vector<uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels, 0, nullptr))
        return nullptr;
    return ByteArray(png.data(), size);
}

// RGBA rows top first; null (and 0 x 0) when libpng refuses the bytes.
MonoArray* DecodeTestPNG(MonoArray* png, int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (!png)
        return nullptr;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, ScriptingArrayElements<uint8_t>(png), size_t(ScriptingArrayLength(png))))
        return nullptr;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    {
        png_image_free(&image);
        return nullptr;
    }
    *width = int(image.width);
    *height = int(image.height);
    return ByteArray(pixels.data(), pixels.size());
}

// RGB rows top first at the quality given, colour kept at full resolution: with subsampled colour
// the decoder's smoothing blends neighbouring blocks, which is not what the tests look at.
MonoArray* EncodeTestJPEG(MonoArray* rgb, int width, int height, int quality)
{
    if (!rgb || width <= 0 || height <= 0 || ScriptingArrayLength(rgb) != width * height * 3)
        return nullptr;
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    for (int c = 0; c < info.num_components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    const uint8_t* pixels = ScriptingArrayElements<uint8_t>(rgb);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + size_t(info.next_scanline) * size_t(width) * 3u);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    MonoArray* bytes = ByteArray(out, size);
    std::free(out);
    return bytes;
}

int TextureFormatOf(MonoObject* texture)
{
    Texture2D* native = ScriptingObjectToObject<Texture2D>(texture);
    return native ? native->GetTextureFormat() : -1;
}

int MipCountOf(MonoObject* texture)
{
    Texture2D* native = ScriptingObjectToObject<Texture2D>(texture);
    return native ? native->CountMipmaps() : -1;
}

// The level as the texture keeps it in memory, converted to RGBA, rows bottom first; null for a
// texture without such a level or without pixel data.
MonoArray* TextureLevelPixels(MonoObject* texture, int level)
{
    Texture2D* native = ScriptingObjectToObject<Texture2D>(texture);
    if (!native || level < 0 || level >= native->CountMipmaps())
        return nullptr;
    const int w = std::max(native->GetDataWidth() >> level, 1);
    const int h = std::max(native->GetDataHeight() >> level, 1);
    std::vector<ColorRGBA32> pixels(size_t(w) * size_t(h));
    if (!native->GetPixels32(level, pixels.data()))
        return nullptr;
    return ByteArray(pixels.data(), pixels.size() * 4u);
}

// The level of the GL texture, drawn into a framebuffer and read back as RGBA rows bottom first;
// null when the level cannot be attached. The caller gives the level's size.
MonoArray* ReadGLTextureLevel(int name, int level, int width, int height)
{
    if (!glIsTexture(GLuint(name)) || width <= 0 || height <= 0)
        return nullptr;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GLuint(name), level);
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4u);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete)
    {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glDeleteFramebuffers(1, &framebuffer);
    if (!complete || glGetError() != GL_NO_ERROR)
        return nullptr;
    return ByteArray(pixels.data(), pixels.size());
}

// What a native plug-in does with a script's texture: binds its name and replaces the top-left
// width x height texels with tightly packed RGB bytes, as the machines' renders do. Answers the GL
// error of the replacement (0: none); the previous binding goes back.
int SubUploadGLTextureRGB(int name, int width, int height, MonoArray* rgb)
{
    if (!rgb || size_t(ScriptingArrayLength(rgb)) < size_t(width) * size_t(height) * 3u)
        return -1;
    while (glGetError() != GL_NO_ERROR)
    {
    }
    GLint previous = 0, alignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, GLuint(name));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, ScriptingArrayElements<uint8_t>(rgb));
    const GLenum error = glGetError();
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return int(error);
}

bool IsGLTexture(int name)
{
    return name != 0 && glIsTexture(GLuint(name)) == GL_TRUE;
}

// The most the texture label's allocator has held at once since start-up.
int64_t PeakTextureMemory()
{
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemTexture);
    return allocator ? int64_t(allocator->GetPeakAllocatedMemorySize()) : -1;
}

// The resource table of the loaded build, made when the build has none.
ResourceManager& Resources()
{
    if (GameManager* existing = GetGlobalManagerIfExists(kResourceManagerSlot))
        return *static_cast<ResourceManager*>(existing);
    auto* manager = static_cast<ResourceManager*>(
        Object::Produce(ResourceManager::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    manager->ResetToDefaults();
    SetGlobalManager(kResourceManagerSlot, manager);
    return *manager;
}

// The key goes in exactly as given: a build stores its resource paths lower-cased.
void AddResource(MonoString* path, MonoObject* asset)
{
    Resources().GetContainer().insert({ScriptingStringToStd(path), PPtr<Object>(InstanceIDFromScriptingObject(asset))});
}

void RemoveResource(MonoString* path)
{
    Resources().GetContainer().erase(ScriptingStringToStd(path));
}

MonoObject* MakeRenderTexture(int width, int height)
{
    RegisterRenderTextureClass();
    auto* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
    if (!texture)
        return nullptr;
    texture->SetWidth(width);
    texture->SetHeight(height);
    return ScriptingWrapperFor(texture);
}

const InternalCallEntry kNativeTexturesCalls[] = {
    {"CorvaTests.Native::EncodeTestPNG", (const void*)&EncodeTestPNG},
    {"CorvaTests.Native::DecodeTestPNG", (const void*)&DecodeTestPNG},
    {"CorvaTests.Native::EncodeTestJPEG", (const void*)&EncodeTestJPEG},
    {"CorvaTests.Native::TextureFormatOf", (const void*)&TextureFormatOf},
    {"CorvaTests.Native::MipCountOf", (const void*)&MipCountOf},
    {"CorvaTests.Native::TextureLevelPixels", (const void*)&TextureLevelPixels},
    {"CorvaTests.Native::ReadGLTextureLevel", (const void*)&ReadGLTextureLevel},
    {"CorvaTests.Native::IsGLTexture", (const void*)&IsGLTexture},
    {"CorvaTests.Native::SubUploadGLTextureRGB", (const void*)&SubUploadGLTextureRGB},
    {"CorvaTests.Native::PeakTextureMemory", (const void*)&PeakTextureMemory},
    {"CorvaTests.Native::AddResource", (const void*)&AddResource},
    {"CorvaTests.Native::RemoveResource", (const void*)&RemoveResource},
    {"CorvaTests.Native::MakeRenderTexture", (const void*)&MakeRenderTexture},
};
} // namespace

void AddNativeTexturesCalls()
{
    AddInternalCallTable(MakeInternalCallTable(kNativeTexturesCalls));
}
