/*
 * Sets up and tears down the shared FreeType library and sends FreeType's memory requests to the
 * engine's labelled allocator, counting them on the way. InitFreeType has to run before faces can
 * be opened, and CleanupFreeType releases what it made. Each library works on its own heap copy of
 * a memory record, which a small table remembers from CreateFreeTypeLibrary until
 * DestroyFreeTypeLibrary.
 */
#include "Runtime/Text/FreeTypeLibrary.h"

#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_MODULE_H

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Text/OSFontFaceIndex.h"
#include "Runtime/Text/OSFontLookup.h"
#include "Runtime/Text/SystemFontTable.h"

namespace
{
constexpr int kAlignment = 16;

FT_Library g_Library = nullptr;
bool g_LibraryCreated = false;
FT_Bitmap g_ConversionBitmap;
bool g_ConversionBitmapReady = false;
FreeTypeFaceOpener g_FaceOpener = nullptr;
FreeTypeMemoryCounts g_Counts;

void* Allocate(FT_Memory, long size)
{
    ++g_Counts.allocations;
    return MallocWithLabel(size, kAlignment, kFreeTypeMemoryLabel, 0, __FILE__, __LINE__);
}

void Free(FT_Memory, void* block)
{
    ++g_Counts.frees;
    FreeWithLabel(block, kFreeTypeMemoryLabel);
}

// The current size is not needed: the allocator knows each block's size.
void* Reallocate(FT_Memory, long, long newSize, void* block)
{
    // Counted apart, so that allocations and frees can be compared with each other directly.
    ++g_Counts.reallocations;
    return ReallocWithLabel(block, newSize, kAlignment, kFreeTypeMemoryLabel, 0, __FILE__, __LINE__);
}

// FreeType keeps a library's memory record to itself, so the record of each library made here is
// remembered beside it until the library goes.
struct LibraryRecord
{
    FT_Library library;
    FT_Memory record;
};
// Limits how many libraries can exist at once: with eight slots taken, creating a ninth fails with
// FT_Err_Out_Of_Memory.
constexpr int kMaxLibraries = 8;
LibraryRecord g_Records[kMaxLibraries];

bool Remember(FT_Library library, FT_Memory record)
{
    for (LibraryRecord& entry : g_Records)
    {
        // A null library marks a free slot; Forget clears a slot so that it can be used again.
        if (entry.library == nullptr)
        {
            entry = {library, record};
            return true;
        }
    }
    return false;
}

FT_Memory Forget(FT_Library library)
{
    for (LibraryRecord& entry : g_Records)
    {
        if (entry.library == library)
        {
            FT_Memory record = entry.record;
            entry = {nullptr, nullptr};
            return record;
        }
    }
    return nullptr;
}

FT_MemoryRec_ g_MemoryRecord = {nullptr, &Allocate, &Free, &Reallocate};

FT_Error OpenWithFreeType(FT_Library library, const char* path, long faceIndex, FT_Face* face)
{
    return FT_New_Face(library, path, faceIndex, face);
}
} // namespace

FT_Error CreateFreeTypeLibrary(FT_Library& library, FT_Memory memory)
{
    FT_Memory record = static_cast<FT_Memory>(
        MallocWithLabel(sizeof(FT_MemoryRec_), kAlignment, kFreeTypeMemoryLabel, kAllocateOptionReturnNullIfOutOfMemory,
                        __FILE__, __LINE__));
    if (record == nullptr)
    {
        ErrorString("FT_Init_FreeType: cannot allocate memory manager");
        return FT_Err_Unimplemented_Feature;
    }
    *record = *memory;
    // FreeType keeps the pointer to the record instead of copying it, so the record must outlive
    // the library.
    const FT_Error error = FT_New_Library(record, &library);
    if (error != 0)
    {
        FreeWithLabel(record, kFreeTypeMemoryLabel);
        return error;
    }
    if (!Remember(library, record))
    {
        // The library frees its own memory through the record, so the record goes last.
        FT_Done_Library(library);
        library = nullptr;
        FreeWithLabel(record, kFreeTypeMemoryLabel);
        return FT_Err_Out_Of_Memory;
    }
    // A library from FT_New_Library has no modules; without this call it has no font drivers and
    // cannot open a face.
    FT_Add_Default_Modules(library);
    return 0;
}

FT_Error DestroyFreeTypeLibrary(FT_Library library)
{
    if (library == nullptr)
        return 0;
    // The record is fetched while the handle is still valid, but freed after FT_Done_Library,
    // which still calls through it.
    FT_Memory record = Forget(library);
    FT_Done_Library(library);
    if (record != nullptr)
        FreeWithLabel(record, kFreeTypeMemoryLabel);
    return 0;
}

int InitFreeType()
{
    CreateSystemFontTable();
    CreateOSFontLookupLists();
    // A failure does not stop the start: the library stays null, and later opens return an error.
    if (CreateFreeTypeLibrary(g_Library, &g_MemoryRecord) != 0)
    {
        g_Library = nullptr;
        ErrorString("Could not initialize FreeType");
    }
    g_LibraryCreated = true;
    return 1;
}

void CleanupFreeType()
{
    if (g_ConversionBitmapReady)
    {
        // The bitmap's buffer belongs to the library's memory, so it is released while the library
        // still exists.
        FT_Bitmap_Done(g_Library, &g_ConversionBitmap);
        g_ConversionBitmapReady = false;
    }
    if (g_LibraryCreated)
    {
        DestroyFreeTypeLibrary(g_Library);
        g_Library = nullptr;
        g_LibraryCreated = false;
    }
    DestroyOSFontFaceIndex();
    DestroyOSFontLookupLists();
    DestroySystemFontTable();
}

FT_Library GetFreeTypeLibrary()
{
    return g_Library;
}

FT_Memory GetFreeTypeMemoryRecord()
{
    return &g_MemoryRecord;
}

FT_Bitmap_* GetFreeTypeConversionBitmap()
{
    if (!g_ConversionBitmapReady)
    {
        // Just initialises the structure; a pixel buffer comes with the first conversion.
        FT_Bitmap_New(&g_ConversionBitmap);
        g_ConversionBitmapReady = true;
    }
    return &g_ConversionBitmap;
}

void SetFreeTypeFaceOpener(FreeTypeFaceOpener opener)
{
    g_FaceOpener = opener;
}

FT_Error OpenFreeTypeFace(const char* path, long faceIndex, FT_Face* face)
{
    *face = nullptr;
    if (g_Library == nullptr)
        return FT_Err_Invalid_Library_Handle;
    return (g_FaceOpener != nullptr ? g_FaceOpener : &OpenWithFreeType)(g_Library, path, faceIndex, face);
}

FreeTypeMemoryCounts GetFreeTypeMemoryCounts()
{
    return g_Counts;
}
