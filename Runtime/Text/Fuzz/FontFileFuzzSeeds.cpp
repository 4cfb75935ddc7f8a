// Writes serialized files holding fonts into a folder, as more of the starting corpus of the
// serialized-file fuzzer: record, kerning, font-file, name and fallback counts for it to push past
// the stream, in a static font and in a dynamic one whose stored records are skipped.
// Usage: FontFileFuzzSeeds FOLDER

#include <cstdio>
#include <string>

#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"
#include "Runtime/Text/Font.h"

using namespace SerializeTesting;

namespace
{
constexpr int kTextureID = 1001;
constexpr int kFallbackID = 1002;

FixtureObject FontObject(SInt64 localID, bool dynamic, int records, size_t fontDataSize)
{
    Font font(0, kCreateDeferRegistration);
    font.ResetToDefaults();
    font.SetName("Seed");
    font.SetAsciiStartOffset(32);
    font.SetFontSize(16);
    font.SetTexture(PPtr<Texture>(kTextureID));
    for (int i = 0; i < records; ++i)
    {
        CharacterInfo record;
        record.index = (UInt32)(33 + i);
        record.uv = Rectf(0.1f * (float)i, 0.5f, 0.1f, -0.1f);
        record.vert = Rectf(0.0f, -1.0f, 8.0f, -12.0f);
        record.width = 9.0f;
        record.flipped = (i & 1) != 0;
        font.GetCharacterRects().push_back(record);
    }
    font.GetKerningValues().push_back(FontKerningPair{'A', 'V', -1.0f});
    for (size_t i = 0; i < fontDataSize; ++i)
        font.GetFontDataArray().push_back((char)(i * 7));
    font.GetFontNames() = {"Arial", "Helvetica Neue"};
    font.GetFallbackFontReferences().push_back(PPtr<Font>(kFallbackID));
    font.SetFontRenderingMode(1);
    // Dynamic last, so that the records are written as the asset tool would have left them.
    if (dynamic)
        font.SetConvertCase(Font::kDynamicFont);
    const FixtureReferenceTable references = {{kTextureID, {0, 10}}, {kFallbackID, {0, 11}}};
    FixtureObject object;
    object.localID = localID;
    object.classID = Font::ClassID;
    object.bytes = SerializeObjectBytes(font, references);
    return object;
}
} // namespace

int main(int argc, char** argv)
{
    std::string folder;
    if (!SeedFolderArgument(argc, argv, folder))
        return 2;
    FixtureFile fonts;
    fonts.objects = {FontObject(2, false, 3, 0), FontObject(3, true, 0, 37), FontObject(4, false, 0, 4)};
    return WriteFixtureSeeds(folder, InBothByteOrders("fonts", fonts)) ? 0 : 1;
}
