// The library lives on the engine's allocator under the font label, and gives back all it took.
#include <cmath>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Text/FontFaceSearch.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/GlyphRendering.h"
#include "Runtime/Text/OSFontFaceIndex.h"
#include "Runtime/Text/OSFontLookup.h"
#include "Runtime/Text/SystemFontTable.h"
#include "Runtime/Text/Tests/FontTestSupport.h"

namespace
{
// Checks that FreeType runs on the engine's font allocator and that embedded font bytes become
// named faces in a font's cache. The library tests read the allocator's size through this helper,
// do their work and expect the same size afterwards, so everything they open must be closed before
// the second reading. The font tests fill a TestFont with bytes, load it, then look at its names,
// its cache and sometimes a rendered glyph. The library, the system folder source and the memory
// counts are shared by the whole process, so tests set or measure them afresh.
BaseAllocator& FontAllocator()
{
    return *GetMemoryManager().GetAllocator(kMemFont);
}

TEST(FreeTypeLibrary, AllocatesThroughTheFontLabelAndReturnsToItsStart)
{
    // An earlier test may have left the library up, which would put its memory into the baseline
    // below.
    CleanupFreeType();
    ASSERT_EQ(nullptr, GetFreeTypeLibrary());
    const std::string folder = MakeFixtureFolder("memory");
    CopyFile(DejaVuSansBoldPath(), folder + "/DejaVuSans-Bold.ttf");
    FakeSystemFontFolders folders({folder});
    SetSystemFontFolderSource(&folders);

    const size_t before = FontAllocator().GetAllocatedMemorySize();
    const FreeTypeMemoryCounts countsBefore = GetFreeTypeMemoryCounts();
    EXPECT_EQ(1, InitFreeType());
    ASSERT_NE(nullptr, GetFreeTypeLibrary());
    EXPECT_GT(FontAllocator().GetAllocatedMemorySize(), before);
    {
        // The inner scope ends the font's life before CleanupFreeType runs and the allocator is
        // measured again.
        TestFont font;
        font.data = ReadBytes(DejaVuSansPath());
        font.names = {"DejaVu Sans"};
        LoadFontFromMemory(font);
        FT_Face face = nullptr;
        ASSERT_TRUE(font.cache.Find(FontFaceKey("DejaVu Sans", 0), face));
        // The face works on the engine's memory record.
        EXPECT_EQ(nullptr, face->memory->user);
        EXPECT_EQ(GetFreeTypeMemoryRecord()->alloc, face->memory->alloc);
        EXPECT_EQ(GetFreeTypeMemoryRecord()->free, face->memory->free);
        EXPECT_EQ(GetFreeTypeMemoryRecord()->realloc, face->memory->realloc);
        // Grey, hinted and monochrome glyphs, synthetic styles, and a face from the system folder.
        for (int mode = 0; mode < 4; ++mode)
        {
            font.renderingMode = mode;
            for (int style = 0; style < 4; ++style)
            {
                int width, height, pitch;
                Rectf vert;
                float advance;
                EXPECT_NE(nullptr, RenderGlyphBitmap(font, width, height, pitch, vert, advance, 'Q', 30, style));
            }
        }
        // Loading the regular file stores style 0 alone, so a style 1 entry comes from the renders
        // above, which could find DejaVuSans-Bold.ttf in the fixture folder.
        EXPECT_TRUE(font.cache.Find(FontFaceKey("DejaVu Sans", 1), face));
        EXPECT_NE(nullptr, face);
        EXPECT_NE(nullptr, GetOSFontFaceIndex());
    }
    // Read while the library is up. Without proof that the counter moves, the equality after
    // cleanup could hold as 0 == 0.
    const FreeTypeMemoryCounts during = GetFreeTypeMemoryCounts();
    EXPECT_GT(during.allocations, countsBefore.allocations);
    CleanupFreeType();
    // The source is a local of this test, so the pointer is taken back before that object goes out
    // of scope.
    SetSystemFontFolderSource(nullptr);

    EXPECT_EQ(before, FontAllocator().GetAllocatedMemorySize());
    const FreeTypeMemoryCounts after = GetFreeTypeMemoryCounts();
    // Differences are compared because the counters carry earlier work: going from 10 and 10 to
    // 250 and 250 gives 240 on both sides.
    EXPECT_EQ(after.allocations - countsBefore.allocations, after.frees - countsBefore.frees);
    EXPECT_EQ(nullptr, GetFreeTypeLibrary());
    EXPECT_EQ(nullptr, GetOSFontFaceIndex());
    EXPECT_EQ(nullptr, GetSystemFontTable());
}

// A null return is how an FT_Memory allocator tells FreeType that it is out of memory.
void* RefuseAllocation(FT_Memory, long)
{
    return nullptr;
}
// Nothing was ever handed out, so there is nothing to release, but the record still needs a
// function to call.
void FreeNothing(FT_Memory, void*) {}
void* RefuseReallocation(FT_Memory, long, long, void*)
{
    return nullptr;
}

TEST(FreeTypeLibrary, ALibraryThatCannotBeMadeGivesItsRecordBack)
{
    const size_t before = FontAllocator().GetAllocatedMemorySize();
    FT_MemoryRec_ refusing = {nullptr, &RefuseAllocation, &FreeNothing, &RefuseReallocation};
    FT_Library library = nullptr;
    EXPECT_EQ(FT_Err_Out_Of_Memory, CreateFreeTypeLibrary(library, &refusing));
    EXPECT_EQ(before, FontAllocator().GetAllocatedMemorySize());
    // Destroying a null library counts as success.
    EXPECT_EQ(0, DestroyFreeTypeLibrary(nullptr));
}

TEST(FreeTypeLibrary, ALibraryOfItsOwnRecordOpensFacesAndIsDestroyed)
{
    const size_t before = FontAllocator().GetAllocatedMemorySize();
    FT_Library library = nullptr;
    ASSERT_EQ(0, CreateFreeTypeLibrary(library, GetFreeTypeMemoryRecord()));
    FT_Face face = nullptr;
    ASSERT_EQ(0, FT_New_Face(library, DejaVuSansPath().c_str(), 0, &face));
    EXPECT_STREQ("DejaVu Sans", face->family_name);
    // The face goes first, because its handle is no longer valid once the library that opened it
    // is gone.
    FT_Done_Face(face);
    EXPECT_EQ(0, DestroyFreeTypeLibrary(library));
    EXPECT_EQ(before, FontAllocator().GetAllocatedMemorySize());
}

// Embedded files: the family goes first in the names, bold files answer for regular too, and bytes
// that do not open are reported.
TEST(FontFromMemory, StoresTheFaceUnderItsFamilyAndStyle)
{
    // Declared before the fonts, so it is destroyed after them.
    FreeTypeModuleFixture module;
    {
        TestFont font;
        font.data = ReadBytes(DejaVuSansPath());
        font.names = {"Arial"};
        LoadFontFromMemory(font);
        // The family read from the file moves to the front, and the name that was already there
        // stays as second choice.
        EXPECT_EQ((std::vector<std::string>{"DejaVu Sans", "Arial"}), font.names);
        EXPECT_EQ(1u, font.cache.size());
        FT_Face face = nullptr;
        EXPECT_TRUE(font.cache.Find(FontFaceKey("DejaVu Sans", 0), face));
        EXPECT_NE(nullptr, face);
    }
    {
        TestFont font;
        font.data = ReadBytes(DejaVuSansBoldPath());
        font.names = {"DejaVu Sans"};
        LoadFontFromMemory(font);
        // The family was already listed, so it is not added twice.
        EXPECT_EQ((std::vector<std::string>{"DejaVu Sans"}), font.names);
        FT_Face bold = nullptr, regular = nullptr;
        ASSERT_TRUE(font.cache.Find(FontFaceKey("DejaVu Sans", 1), bold));
        ASSERT_TRUE(font.cache.Find(FontFaceKey("DejaVu Sans", 0), regular));
        EXPECT_NE(nullptr, bold);
        EXPECT_NE(nullptr, regular);
        // Two separate handles are opened on the same bold bytes, one for each style key.
        EXPECT_NE(bold, regular);
        // Equality, not a bit test: the italic flag has to be clear as well.
        EXPECT_EQ(FT_STYLE_FLAG_BOLD, regular->style_flags);
        // A regular request draws the bold face as it is, not stretched further.
        int width = 0, height, pitch;
        Rectf vert;
        float advance = 0;
        ASSERT_NE(nullptr, RenderGlyphBitmap(font, width, height, pitch, vert, advance, 'm', 20, 0));
        // Relies on the pixel size that the render above left on this face, so it must come after
        // it.
        FT_Load_Char(regular, 'm', FT_LOAD_NO_HINTING);
        // FreeType advances are in 64ths of a pixel, rounded here to the nearest whole: 1333 / 64
        // is 20.83, which gives 21.
        EXPECT_EQ((float)std::floor(regular->glyph->advance.x / 64.0 + 0.5), advance);
        EXPECT_GT(width, 0);
    }
}

// Font files are big-endian: the bytes 0x01 0x2C read as 300. The caller keeps at + 1 inside the
// data.
unsigned ReadU16(const std::vector<unsigned char>& bytes, size_t at)
{
    return (unsigned)bytes[at] << 8 | bytes[at + 1];
}

unsigned ReadU32(const std::vector<unsigned char>& bytes, size_t at)
{
    return ReadU16(bytes, at) << 16 | ReadU16(bytes, at + 2);
}

// The font with its family names renumbered to an unused name ID, so that it has none.
std::vector<unsigned char> WithoutFamilyName(std::vector<unsigned char> bytes)
{
    const unsigned tables = ReadU16(bytes, 4);
    for (unsigned t = 0; t < tables; ++t)
    {
        // A 12-byte header is followed by 16-byte table records, so record 2 starts at 12 + 32 =
        // 44. Its tag comes first and its file offset 8 bytes in.
        const size_t record = 12 + 16 * t;
        if (std::string(bytes.begin() + record, bytes.begin() + record + 4) != "name")
            continue;
        const size_t name = ReadU32(bytes, record + 8);
        const unsigned count = ReadU16(bytes, name + 2);
        for (unsigned n = 0; n < count; ++n)
        {
            // Name records start 6 bytes into the table and take 12 bytes each, with the ID at
            // byte 6 of the record: for n = 1 that is name + 24.
            const size_t id = name + 6 + 12 * n + 6;
            const unsigned nameID = ReadU16(bytes, id);
            // Family, typographic family and WWS family.
            if (nameID == 1 || nameID == 16 || nameID == 21)
            {
                // Writes 300 over the ID in place. No byte is inserted or removed, so the offsets
                // in the file still hold.
                bytes[id] = 0x01;
                bytes[id + 1] = 0x2C;
            }
        }
    }
    return bytes;
}

TEST(FontFromMemory, AFaceWithoutAFamilyNameIsNamedUnreadeable)
{
    FreeTypeModuleFixture module;
    TestFont font;
    font.data = WithoutFamilyName(ReadBytes(DejaVuSansPath()));
    font.names = {"Arial"};
    LoadFontFromMemory(font);
    EXPECT_EQ((std::vector<std::string>{"Unreadeable font name.", "Arial"}), font.names);
    FT_Face face = nullptr;
    ASSERT_TRUE(font.cache.Find(FontFaceKey("Unreadeable font name.", 0), face));
    // The face itself has no family, so the name in the list and in the key is supplied by the
    // loader.
    EXPECT_EQ(nullptr, face->family_name);
    // Its glyphs are found under that name, as the first of the font's names.
    int width = 0, height = 0, pitch = 0;
    Rectf vert;
    float advance = 0;
    EXPECT_NE(nullptr, RenderGlyphBitmap(font, width, height, pitch, vert, advance, 'R', 16, 0));
}

TEST(FontFromMemory, BytesThatDoNotOpenAreReported)
{
    FreeTypeModuleFixture module;
    const std::vector<unsigned char> dejavu = ReadBytes(DejaVuSansPath());
    std::vector<unsigned char> random(5000);
    unsigned state = 12345;
    for (unsigned char& byte : random)
    {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat quickly, so bits 16 to 23 are taken. The first
        // state is 3554416254, which gives 220, and the fixed seed makes each run the same.
        byte = (unsigned char)(state >> 16);
    }
    const struct
    {
        // Twelve bytes hold the header alone; a hundred stop halfway through the sixth table
        // record, as (100 - 12) / 16 is 5.5.
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"the first 12 bytes", std::vector<unsigned char>(dejavu.begin(), dejavu.begin() + 12)},
        {"the first 100 bytes", std::vector<unsigned char>(dejavu.begin(), dejavu.begin() + 100)},
        {"random bytes", random},
    };
    for (const auto& c : cases)
    {
        // A new capture for each case, so the expected count of one does not include earlier
        // messages.
        CoreTesting::LogCapture log;
        TestFont font;
        font.data = c.bytes;
        font.names = {"Arial"};
        LoadFontFromMemory(font);
        EXPECT_EQ(1, log.Count("Failed to load font from memory")) << c.what;
        EXPECT_EQ(0u, font.cache.size()) << c.what;
        // A failed load leaves the name list as it was.
        EXPECT_EQ((std::vector<std::string>{"Arial"}), font.names) << c.what;
    }
    // No bytes at all is a font without embedded data, not a broken one.
    CoreTesting::LogCapture log;
    TestFont font;
    font.names = {"Arial"};
    LoadFontFromMemory(font);
    EXPECT_EQ(0u, log.Lines().size());
    EXPECT_EQ(0u, font.cache.size());
}
} // namespace
