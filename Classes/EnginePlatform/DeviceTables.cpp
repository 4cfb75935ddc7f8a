/*
 * Maps a hardware model to a generation code, and that code to a screen density and a rendering
 * size; a separate table maps a language text to its code. The functions keep no state. Unknown
 * input gets a fallback answer instead of an error, down to the display's own size for an unknown
 * resolution setting.
 */
#include "Classes/EnginePlatform/DeviceTables.h"

#include <cstdlib>
#include <cstring>

namespace
{
bool Begins(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The decimal number after the family's comma.
long NumberAfterComma(const std::string& model)
{
    // "iPad2,5" gives 5; a model without a comma, or without digits after it, gives 0.
    const size_t comma = model.find(',');
    return comma == std::string::npos ? 0 : std::strtol(model.c_str() + comma + 1, nullptr, 10);
}

struct LanguageRow
{
    char prefix[3];
    int code;
};

// No two rows share a prefix, so their order does not matter. Several prefixes share a code: "iw"
// with "he", "in" with "id", "nb" with "no" and "hr" with "sr".
constexpr LanguageRow kLanguageTable[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"hr", 31}, {"cs", 7},
    {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16},
    {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22}, {"ko", 23},
    {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31},
    {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};
static_assert(sizeof(kLanguageTable) / sizeof(kLanguageTable[0]) == 44);
} // namespace

// The bare family prefixes must stay last, as they would catch the listed models too. They serve
// models without a row of their own: "iPhone8,1" ends at 10001.
int DeviceGenerationForModel(const std::string& model)
{
    const long number = NumberAfterComma(model);
    if (model == "iPhone2,1")
        return 3;
    if (Begins(model, "iPhone3,"))
        return 8;
    if (Begins(model, "iPhone4,"))
        return 11;
    if (Begins(model, "iPhone5,"))
        return number < 3 ? 13 : 17;
    if (Begins(model, "iPhone6,"))
        return 18;
    if (Begins(model, "iPhone7,2"))
        return 21;
    if (Begins(model, "iPhone7,1"))
        return 22;
    if (model == "iPod1,1")
        return 4;
    if (model == "iPod2,1")
        return 5;
    if (model == "iPod3,1")
        return 6;
    if (model == "iPod4,1")
        return 9;
    if (Begins(model, "iPod5,"))
        return 14;
    if (model == "iPad1,1")
        return 7;
    if (Begins(model, "iPad2,"))
        return number < 5 ? 10 : 15;
    if (Begins(model, "iPad3,"))
        return number < 4 ? 12 : 16;
    // Numbers up to 3 give 19, 4 to 6 give 20, and 7 and above give 23.
    if (Begins(model, "iPad4,"))
        return number < 4 ? 19 : number <= 6 ? 20 : 23;
    // "iPad5,1" fails the number test and falls through to 10002.
    if (Begins(model, "iPad5,") && number >= 3)
        return 24;
    if (Begins(model, "iPhone"))
        return 10001;
    if (Begins(model, "iPad"))
        return 10002;
    if (Begins(model, "iPod"))
        return 10003;
    return 0;
}

float ScreenDPIForGeneration(int generation)
{
    switch (generation)
    {
    case 1: case 2: case 3: case 4: case 5: case 6: case 15:
        return 163.0f;
    case 7: case 10:
        return 132.0f;
    case 8: case 9: case 11: case 13: case 14: case 17: case 18: case 20: case 21: case 23: case 10001: case 10003:
        return 326.0f;
    case 12: case 16: case 19: case 24: case 10002:
        return 264.0f;
    case 22:
        return 401.0f;
    default:
        return -1.0f;
    }
}

int LanguageCodeForText(const std::string& language)
{
    // The loop reads two characters, so shorter texts are answered first. The match is
    // case-sensitive and ignores the rest: "pt-BR" gives 28, "PT" gives 40.
    if (language.size() < 2)
        return 40;
    for (const LanguageRow& row : kLanguageTable)
    {
        if (language[0] == row.prefix[0] && language[1] == row.prefix[1])
            return row.code;
    }
    return 40;
}

void TargetRenderingResolution(int targetResolution, int generation, int displayWidth, int displayHeight,
                               int& width, int& height)
{
    double scale = 1.0;
    switch (targetResolution)
    {
    case 3:
        scale = generation == 8 ? 0.6 : generation == 7 ? 0.5 : 0.75;
        break;
    case 4:
        scale = generation == 8 ? 0.8 : generation == 7 ? 0.75 : 1.0;
        break;
    // Settings 5 to 7 ignore both the display and the generation.
    case 5:
        width = 320, height = 480;
        return;
    case 6:
        width = 640, height = 960;
        return;
    case 7:
        width = 768, height = 1024;
        return;
    default:
        break;
    }
    // Fractions are cut off, not rounded: 750 x 1334 at 0.75 gives 562 x 1000.
    width = int(double(displayWidth) * scale);
    height = int(double(displayHeight) * scale);
}
