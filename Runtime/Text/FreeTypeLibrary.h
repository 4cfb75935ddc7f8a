#pragma once
// The process's one FreeType library, created on the engine's labelled allocator when the font
// class starts and destroyed when it stops, with the state the glue shares: the reused bitmap
// that glyph bitmaps are converted into, and the seam through which font files are opened.

#include <cstddef>

#include "Runtime/Core/Memory/MemoryLabels.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_MemoryRec_* FT_Memory;
typedef struct FT_FaceRec_* FT_Face;
struct FT_Bitmap_;
typedef int FT_Error;

// Every allocation of the glue and of FreeType carries this label.
constexpr MemoryLabel kFreeTypeMemoryLabel = kMemFont;

// The font class's initialisation callback: creates the containers of the OS font lookup and the
// library. Logs "Could not initialize FreeType" when the library cannot be made. Returns 1.
int InitFreeType();
// The font class's cleanup callback: the conversion bitmap, the library, the OS face index and
// the containers of the OS font lookup, in that order.
void CleanupFreeType();

// Creates a library on a copy of the memory record; 0 or FreeType's error code.
FT_Error CreateFreeTypeLibrary(FT_Library& library, FT_Memory memory);
// Destroys the library and its memory record; a null library does nothing. Returns 0.
FT_Error DestroyFreeTypeLibrary(FT_Library library);

// Null before InitFreeType, after CleanupFreeType and when the library could not be made.
FT_Library GetFreeTypeLibrary();
// The memory record handed to the library: user data null, then allocate, free, reallocate.
FT_Memory GetFreeTypeMemoryRecord();

// The bitmap every glyph bitmap that is not 8-bit grey is converted into; made on first use and
// released by CleanupFreeType.
FT_Bitmap_* GetFreeTypeConversionBitmap();

// Font files are opened through this, so that tests can count and refuse the opens.
using FreeTypeFaceOpener = FT_Error (*)(FT_Library library, const char* path, long faceIndex, FT_Face* face);
// Null restores FT_New_Face.
void SetFreeTypeFaceOpener(FreeTypeFaceOpener opener);
FT_Error OpenFreeTypeFace(const char* path, long faceIndex, FT_Face* face);

// Calls of the memory record's callbacks since the process started, for checking that FreeType
// returns what it took.
struct FreeTypeMemoryCounts
{
    size_t allocations = 0;
    size_t frees = 0;
    size_t reallocations = 0;
};
FreeTypeMemoryCounts GetFreeTypeMemoryCounts();
