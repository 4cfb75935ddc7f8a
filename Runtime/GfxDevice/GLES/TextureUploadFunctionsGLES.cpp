/*
 * Fills the two upload tables, one per GL ES version, with that version's 2D and cube functions.
 */
#include "Runtime/GfxDevice/GLES/TextureUploadFunctionsGLES.h"

#include "Runtime/GfxDevice/GLES/TextureUploadGLES2.h"
#include "Runtime/GfxDevice/GLES/TextureUploadGLES3.h"

const TextureUploadFunctionsGLES kTextureUploadsGLES2 = {&UploadTexture2DGLES2, &UploadTextureCubeGLES2};
const TextureUploadFunctionsGLES kTextureUploadsGLES3 = {&UploadTexture2DGLES3, &UploadTextureCubeGLES3};
