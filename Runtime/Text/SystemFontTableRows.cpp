// The row sets of the system font table as constant data: the file base names of each OS release
// range, and the faces whose description is fixed here. The other faces of the listed files are
// what FreeType reports for the phone's own files, which this system does not have; those files are
// listed without faces, so that a copy in a font folder is opened with FreeType.
#include "Runtime/Text/SystemFontTable.h"

#include <cstdint>

namespace
{
// One bit per row set.
enum : uint8_t
{
    // Each range has its own bit, so one byte can name any mix of sets, and a single AND with the
    // running release's bit tells whether an entry belongs. The mask 22, for example, is 2 + 4 +
    // 16: the sets of 5.0, 6.0 and 8.0.
    k4_2 = 1,  // 4.2 up to 5.0
    k5_0 = 2,  // 5.0 up to 6.0
    k6_0 = 4,  // 6.0 up to 7.0
    k7_0 = 8,  // 7.0 up to 8.0
    // The last range has no upper end. Splitting it takes a new bit here, wider masks for the
    // entries that still hold, a new version flag and a new branch in SetOfVersion.
    k8_0 = 16, // 8.0 and later
    kAll = k4_2 | k5_0 | k6_0 | k7_0 | k8_0,
    // ~k5_0 alone is the int -3, which does not fit the enum's uint8_t. Masking with kAll keeps
    // just the five set bits and gives 31 - 2 = 29.
    kAllBut5 = kAll & ~k5_0,
    kFrom5_0 = k5_0 | k6_0 | k7_0 | k8_0,
    kFrom6_0 = k6_0 | k7_0 | k8_0,
    kFrom7_0 = k7_0 | k8_0,
    kBelow6_0 = k4_2 | k5_0,
    kBelow7_0 = k4_2 | k5_0 | k6_0,
    k5_0Below8_0 = k5_0 | k6_0 | k7_0,
    // Leaves out 7.0, for which STHeiti-Light has a face list of its own in kFaces.
    k5_6And8 = k5_0 | k6_0 | k8_0,
    kBelow8_0 = k4_2 | k5_0 | k6_0 | k7_0,
};

// A font file and the sets that list it. Being listed yields a row without a face; descriptions
// come from the FixedFace entries with the same name.
struct ListedFile
{
    // Becomes a map key that is compared exactly, so hyphens and underscores count:
    // AppleSDGothicNeoBold and AppleSDGothicNeo-Bold are two files.
    const char* name;
    uint8_t sets;
};

// One entry per name is enough, since its mask joins the sets. The order does not affect the
// table, which is a map sorted by name. The 5.0 set has _UH_Helvetica where the other sets have
// _H_Helvetica, so a lookup of _H_Helvetica answers false there, although kFaces describes its
// faces for the other sets.
const ListedFile kFiles[] = {
    // In every set.
    {"AppleGothic", kAll}, {"Arial", kAll}, {"ArialBold", kAll}, {"ArialBoldItalic", kAll}, {"ArialHB", kAll},
    {"ArialItalic", kAll}, {"ArialRoundedMTBold", kAll}, {"BanglaSangamMN", kAll}, {"CourierNew", kAll},
    {"CourierNewBold", kAll}, {"CourierNewBoldItalic", kAll}, {"CourierNewItalic", kAll},
    {"DB_LCD_Temp-Black", kAll}, {"DevanagariSangamMN", kAll}, {"Fallback", kAll}, {"GeezaPro", kAll},
    {"GeezaProBold", kAll}, {"Georgia", kAll}, {"GeorgiaBold", kAll}, {"GeorgiaBoldItalic", kAll},
    {"GeorgiaItalic", kAll}, {"GujaratiSangamMN", kAll}, {"GurmukhiMN", kAll}, {"HKGPW3UI", kAll},
    {"Kailasa", kAll}, {"KannadaSangamMN", kAll}, {"LastResort", kAll}, {"LockClock", kAll},
    {"MalayalamSangamMN", kAll}, {"OriyaSangamMN", kAll}, {"PhoneKeyCaps", kAll}, {"PhoneKeyCapsTwo", kAll},
    {"PhonepadTwo", kAll}, {"STHeiti-Light", kAll}, {"STHeiti-Medium", kAll}, {"SinhalaSangamMN", kAll},
    {"TamilSangamMN", kAll}, {"TeluguSangamMN", kAll}, {"Thonburi", kAll}, {"TimesNewRoman", kAll},
    {"TimesNewRomanBold", kAll}, {"TimesNewRomanBoldItalic", kAll}, {"TimesNewRomanItalic", kAll},
    {"TrebuchetMS", kAll}, {"TrebuchetMSBold", kAll}, {"TrebuchetMSBoldItalic", kAll},
    {"TrebuchetMSItalic", kAll}, {"Verdana", kAll}, {"VerdanaBold", kAll}, {"VerdanaBoldItalic", kAll},
    {"VerdanaItalic", kAll}, {"Zapfino", kAll},
    // In every set except 5.0 up to 6.0.
    {"_H_AmericanTypewriter", kAllBut5}, {"_H_Baskerville", kAllBut5}, {"_H_ChalkboardSE", kAllBut5},
    {"_H_Cochin", kAllBut5}, {"_H_Courier", kAllBut5}, {"_H_Futura", kAllBut5}, {"_H_Helvetica", kAllBut5},
    {"_H_HelveticaNeue", kAllBut5}, {"_H_HelveticaNeueExtras", kAllBut5}, {"_H_MarkerFeltThin", kAllBut5},
    {"_H_MarkerFeltWide", kAllBut5}, {"_H_Noteworthy", kAllBut5}, {"_H_Palatino", kAllBut5},
    {"_H_SnellRoundhand", kAllBut5},
    // 5.0 and later.
    {"AcademyEngraved", kFrom5_0}, {"Chalkduster", kFrom5_0}, {"Copperplate", kFrom5_0},
    {"EuphemiaCAS", kFrom5_0}, {"HiraginoMinchoProNW3", kFrom5_0}, {"HiraginoMinchoProNW6", kFrom5_0},
    {"Papyrus", kFrom5_0},
    // 6.0 and later.
    {"AppleColorEmoji@2x", kFrom6_0}, {"Symbol", kFrom6_0}, {"_H_Avenir", kFrom6_0}, {"_H_AvenirNext", kFrom6_0},
    {"_H_AvenirNextCondensed", kFrom6_0}, {"_H_Bodoni-Ornaments", kFrom6_0}, {"_H_Bodoni72", kFrom6_0},
    {"_H_Bodoni72-Book-SmallCaps", kFrom6_0}, {"_H_Bodoni72-OldStyle", kFrom6_0},
    {"_H_BradleyHand-Bold", kFrom6_0}, {"_H_Didot", kFrom6_0}, {"_H_GillSans", kFrom6_0},
    {"_H_HoeflerText", kFrom6_0}, {"_H_Marion", kFrom6_0}, {"_H_Optima", kFrom6_0}, {"_H_PartyLET", kFrom6_0},
    {"_H_ZapfDingbats", kFrom6_0},
    // 7.0 and later.
    {"AlNile", kFrom7_0}, {"AppleSDGothicNeo-Light", kFrom7_0}, {"AppleSDGothicNeo-Regular", kFrom7_0},
    {"AppleSDGothicNeo-SemiBold", kFrom7_0}, {"AppleSDGothicNeo-Thin", kFrom7_0},
    {"DINAlternate-bold", kFrom7_0}, {"DINCondensed-bold", kFrom7_0}, {"Damascus", kFrom7_0},
    {"Farah", kFrom7_0}, {"GeezaProLight", kFrom7_0}, {"HiraginoKakuGothicW1", kFrom7_0},
    {"HiraginoKakuGothicW2", kFrom7_0}, {"HiraginoKakuGothicW3", kFrom7_0}, {"HiraginoKakuGothicW6", kFrom7_0},
    {"IowanOldStyle", kFrom7_0}, {"Keycaps", kFrom7_0}, {"KeycapsPad", kFrom7_0}, {"Mishafi", kFrom7_0},
    {"PhoneKeyCapsThree", kFrom7_0}, {"STHeiti-Thin", kFrom7_0}, {"STHeiti-UltraLight", kFrom7_0},
    {"Savoye", kFrom7_0}, {"SukhumvitSetUI", kFrom7_0}, {"SuperClarendon", kFrom7_0},
    {"_H_HelveticaNeueInterface", kFrom7_0}, {"_H_HelveticaNeueLights", kFrom7_0}, {"_H_Menlo", kFrom7_0},
    // 8.0 and later.
    {"AppleSDGothicNeo-Bold", k8_0}, {"AppleSDGothicNeo-Medium", k8_0}, {"AppleSDGothicNeo-UltraLight", k8_0},
    {"KhmerSangamMN", k8_0}, {"Kohinoor", k8_0}, {"LaoSangamMN", k8_0},
    // 4.2 up to 5.0 only.
    {"_H__PO_Bodoni-Ornaments", k4_2}, {"_H__PO_Bodoni72", k4_2}, {"_H__PO_Bodoni72-Book-SmallCaps", k4_2},
    {"_H__PO_Bodoni72-OldStyle", k4_2}, {"_H__PO_BradleyHand-Bold", k4_2}, {"_H__PO_Didot", k4_2},
    {"_H__PO_GillSans", k4_2}, {"_H__PO_HoeflerText", k4_2}, {"_H__PO_Optima", k4_2},
    {"_H__PO_PartyLET", k4_2}, {"_H__PO_ZapfDingbats", k4_2}, {"_PO_AcademyEngraved", k4_2},
    {"_PO_Chalkduster", k4_2}, {"_PO_Copperplate", k4_2}, {"_PO_HiraginoMinchoProNW3", k4_2},
    {"_PO_HiraginoMinchoProNW6", k4_2}, {"_PO_Papyrus", k4_2},
    // 5.0 up to 6.0 only.
    {"STFangsongCore", k5_0}, {"STKaitiCore", k5_0}, {"STSongCore", k5_0}, {"_UH_AmericanTypewriter", k5_0},
    {"_UH_Baskerville", k5_0}, {"_UH_Bodoni-Ornaments", k5_0}, {"_UH_Bodoni72", k5_0},
    {"_UH_Bodoni72-Book-SmallCaps", k5_0}, {"_UH_Bodoni72-OldStyle", k5_0}, {"_UH_BradleyHand-Bold", k5_0},
    {"_UH_ChalkboardSE", k5_0}, {"_UH_Cochin", k5_0}, {"_UH_Courier", k5_0}, {"_UH_Didot", k5_0},
    {"_UH_Futura", k5_0}, {"_UH_GillSans", k5_0}, {"_UH_Helvetica", k5_0}, {"_UH_HelveticaNeue", k5_0},
    {"_UH_HelveticaNeueExtras", k5_0}, {"_UH_HoeflerText", k5_0}, {"_UH_Marion", k5_0},
    {"_UH_MarkerFeltThin", k5_0}, {"_UH_MarkerFeltWide", k5_0}, {"_UH_Noteworthy", k5_0}, {"_UH_Optima", k5_0},
    {"_UH_Palatino", k5_0}, {"_UH_PartyLET", k5_0}, {"_UH_SnellRoundhand", k5_0}, {"_UH_ZapfDingbats", k5_0},
    // 4.2 up to 6.0.
    {"AppleColorEmoji", kBelow6_0},
    // 4.2 up to 7.0.
    {"ArialHBBold", kBelow7_0}, {"HiraginoKakuGothicProNW3", kBelow7_0}, {"HiraginoKakuGothicProNW6", kBelow7_0},
    {"ThonburiBold", kBelow7_0},
    // 5.0 up to 8.0.
    {"AppleSDGothicNeoBold", k5_0Below8_0}, {"AppleSDGothicNeoMedium", k5_0Below8_0},
};

// One face whose names and flags are known without opening the file. A face that differs between
// releases has one entry per variant, and their masks must share no bit; otherwise the later entry
// would replace the earlier one in the table.
struct FixedFace
{
    const char* file;
    uint8_t sets;
    // Must not be negative, because InitSystemFontTable drops the info of a row with a negative
    // index.
    int32_t faceIndex;
    // Both names must be non-null: LookupSystemFont assigns them to std::string.
    SystemFontFaceInfo info;
};

// Within one set, a file's indexes run from 0 without gaps, since LookupSystemFont derives the
// face count from the highest one. STHeiti-Light thus reports 4 faces in the 4.2 set, 5 in the
// 5.0, 6.0 and 8.0 sets, and 10 in the 7.0 set. The face flags are sums of bits: 2137 is 0x800 +
// 0x40 + 0x10 + 0x8 + 0x1, and 2073 is the same without 0x40, the kerning flag. Each file named
// here is also in kFiles for the same sets.
const FixedFace kFaces[] = {
    {"Arial", kAll, 0, {"Arial", "Regular", 0, 2137}},
    {"ArialBold", kAll, 0, {"Arial", "Bold", 2, 2137}},
    {"ArialItalic", kAll, 0, {"Arial", "Italic", 1, 2137}},
    {"ArialBoldItalic", kAll, 0, {"Arial", "Bold Italic", 3, 2137}},
    {"AlNile", kFrom7_0, 0, {"Al Nile", "Regular", 0, 2073}},
    {"AlNile", kFrom7_0, 1, {"Al Nile", "Bold", 2, 2073}},
    {"AcademyEngraved", kFrom5_0, 0, {"Academy Engraved LET", "Plain", 0, 2073}},
    {"_H_Helvetica", kAllBut5, 0, {"Helvetica", "Regular", 0, 2073}},
    {"_H_Helvetica", kAllBut5, 1, {"Helvetica", "Bold", 2, 2073}},
    {"_H_Helvetica", kAllBut5, 2, {"Helvetica", "Oblique", 1, 2073}},
    {"_H_Helvetica", kAllBut5, 3, {"Helvetica", "Bold Oblique", 3, 2073}},
    {"_H_Helvetica", kAllBut5, 4, {"Helvetica", "Light", 0, 2137}},
    {"_H_Helvetica", kAllBut5, 5, {"Helvetica", "Light Oblique", 1, 2137}},
    {"_H_Helvetica", kAllBut5, 6, {".Helvetica Light", "Regular", 0, 2137}},
    {"_H_Helvetica", kAllBut5, 7, {".Helvetica Light", "Oblique", 1, 2137}},
    {"STHeiti-Light", k4_2, 0, {"Heiti TC", "Light", 0, 2075}},
    {"STHeiti-Light", k4_2, 1, {"Heiti SC", "Light", 0, 2075}},
    {"STHeiti-Light", k4_2, 2, {"Heiti K", "Light", 0, 2075}},
    {"STHeiti-Light", k4_2, 3, {"Heiti J", "Light", 0, 2075}},
    {"STHeiti-Light", k5_6And8, 0, {"Heiti TC", "Light", 0, 2105}},
    {"STHeiti-Light", k5_6And8, 1, {"Heiti SC", "Light", 0, 2105}},
    {"STHeiti-Light", k5_6And8, 2, {".Heiti GB18030PUA", "Light", 0, 2105}},
    {"STHeiti-Light", k5_6And8, 3, {".Heiti K", "Light", 0, 2105}},
    {"STHeiti-Light", k5_6And8, 4, {".Heiti J", "Light", 0, 2105}},
    {"STHeiti-Light", k7_0, 0, {".HeitiUI TC", "Light", 0, 2105}},
    {"STHeiti-Light", k7_0, 1, {".HeitiUI SC", "Light", 0, 2105}},
    {"STHeiti-Light", k7_0, 2, {".HeitiUI GB18030PUA", "Light", 0, 2105}},
    {"STHeiti-Light", k7_0, 3, {".HeitiUI K", "Light", 0, 2105}},
    {"STHeiti-Light", k7_0, 4, {".HeitiUI J", "Light", 0, 2105}},
    {"STHeiti-Light", k7_0, 5, {"Heiti TC", "Light", 0, 2105}},
    {"STHeiti-Light", k7_0, 6, {"Heiti SC", "Light", 0, 2105}},
    {"STHeiti-Light", k7_0, 7, {".Heiti GB18030PUA", "Light", 0, 2105}},
    {"STHeiti-Light", k7_0, 8, {".Heiti K", "Light", 0, 2105}},
    {"STHeiti-Light", k7_0, 9, {".Heiti J", "Light", 0, 2105}},
    {"AppleSDGothicNeo-Bold", k8_0, 0, {"Apple SD Gothic Neo", "Bold", 0, 57}},
    {"AppleGothic", k4_2, 0, {"AppleGothic", "Regular", 0, 2105}},
    {"AppleGothic", kFrom5_0, 0, {"AppleGothic", "Regular", 0, 537}},
    {"PhoneKeyCaps", kBelow8_0, 0, {".PhoneKeyCaps", "Regular", 2, 2137}},
    {"PhoneKeyCaps", k8_0, 0, {".PhoneKeyCaps", "Regular", 0, 2137}},
    {"Fallback", kAll, 0, {".PhoneFallback", "Regular", 0, 2073}},
    {"LastResort", kAll, 0, {".LastResort", "Regular", 0, 2073}},
};

// The one set the version flags choose, tested in this order; 0 below 4.2.
uint8_t SetOfVersion(const SystemFontOSVersion& version)
{
    // Each test but the last pairs a lower bound that is met with the next one that is not. For
    // 6.1 the flags up to atLeast6_0 are true and the rest false, so the first two tests fail and
    // the third returns k6_0.
    if (version.atLeast4_2 && !version.atLeast5_0)
        return k4_2;
    if (version.atLeast5_0 && !version.atLeast6_0)
        return k5_0;
    if (version.atLeast6_0 && !version.atLeast7_0)
        return k6_0;
    if (version.atLeast7_0 && !version.atLeast8_0)
        return k7_0;
    // There is no upper bound to test. A default SystemFontOSVersion, with every flag true, fails
    // the four tests above and ends here.
    if (version.atLeast8_0)
        return k8_0;
    return 0;
}
} // namespace

void GetBuiltinSystemFontRows(const SystemFontOSVersion& version, std::vector<SystemFontRow>& rows)
{
    const uint8_t set = SetOfVersion(version);
    // Leaves rows as it was. InitSystemFontTable then has nothing to add, the table stays empty
    // and lookups answer false.
    if (set == 0)
        return;
    for (const ListedFile& file : kFiles)
    {
        // The null names are placeholders: index -1 makes InitSystemFontTable skip the info, so
        // they never reach a lookup.
        if (file.sets & set)
            rows.push_back({file.name, -1, {nullptr, nullptr, 0, 0}});
    }
    for (const FixedFace& face : kFaces)
    {
        // The row takes the pointers, not the text. They point at string literals, which live as
        // long as the program, so the table can keep them after rows is gone.
        if (face.sets & set)
            rows.push_back({face.file, face.faceIndex, face.info});
    }
}
