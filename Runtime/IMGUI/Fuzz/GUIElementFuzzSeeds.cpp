// Writes serialized files holding GUI layers, texture elements and text elements into a folder,
// as more of the starting corpus of the serialized-file fuzzer: a text length for it to push past
// the stream, and borders, insets, anchors and alignments out of their ranges.
// Usage: GUIElementFuzzSeeds FOLDER

#include <cstdio>
#include <limits>
#include <string>

#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"

using namespace SerializeTesting;

namespace
{
constexpr int kGameObjectID = 901;
constexpr int kTextureID = 1001;
constexpr int kFontID = 1002;
constexpr int kMaterialID = 1003;

const FixtureReferenceTable& References()
{
    static const FixtureReferenceTable references = {
        {kGameObjectID, {0, 1}}, {kTextureID, {0, 10}}, {kFontID, {0, 11}}, {kMaterialID, {0, 12}}};
    return references;
}

template <class T>
FixtureObject Write(SInt64 localID, T& object)
{
    FixtureObject written;
    written.localID = localID;
    written.classID = T::ClassID;
    written.bytes = SerializeObjectBytes(object, References());
    return written;
}

FixtureObject TextureElement(SInt64 localID, const Rectf& inset, int border)
{
    GUITexture element(0, kCreateDeferRegistration);
    element.ResetToDefaults();
    element.SetPixelInset(inset);
    element.SetBorders(border, -border, border / 2, std::numeric_limits<int>::min());
    return Write(localID, element);
}

FixtureObject TextElement(SInt64 localID, const std::string& text, int anchor, int alignment)
{
    GUIText element(0, kCreateDeferRegistration);
    element.ResetToDefaults();
    element.SetText(text);
    element.SetAnchor(anchor);
    element.SetAlignment(alignment);
    element.SetPixelOffset(Vector2f(3.0f, -1e30f));
    element.SetFontSize(1 << 20);
    element.SetFontStyle(-1);
    return Write(localID, element);
}

FixtureObject Layer(SInt64 localID)
{
    GUILayer layer(0, kCreateDeferRegistration);
    layer.ResetToDefaults();
    return Write(localID, layer);
}
} // namespace

int main(int argc, char** argv)
{
    std::string folder;
    if (!SeedFolderArgument(argc, argv, folder))
        return 2;
    FixtureFile elements;
    elements.objects = {TextureElement(2, Rectf(-32, -32, 64, 64), 4), TextureElement(3, Rectf(1e30f, -0.0f, -5, 7), 1 << 30),
                        TextElement(4, "Corva Arcade", 0, 0), TextElement(5, "<b>bold</b>\n<size=99999999999>x</size>", -7, 99),
                        TextElement(6, "", 9, 3), Layer(7)};
    return WriteFixtureSeeds(folder, InBothByteOrders("guielements", elements)) ? 0 : 1;
}
