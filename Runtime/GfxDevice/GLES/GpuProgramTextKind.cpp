/*
 * Tells from the first characters of a program text which family of shader language it is in, and
 * from that whether the running renderer can take it. The prefix table drives the classification,
 * and the support check turns its answer into yes or no for the renderer kind.
 */
#include "Runtime/GfxDevice/GLES/GpuProgramTextKind.h"

#include "Runtime/Core/Logging/EngineLog.h"

#include <cstring>

namespace
{
// One known start of a program text and the kind it stands for. The first row that matches
// decides, so a prefix that begins another prefix of a different kind must come after it.
struct PrefixRow
{
    const char* prefix;
    GpuProgramTextKind kind;
};

// Tested in order: "!!GLES3" before "!!GLES".
constexpr PrefixRow kPrefixes[] = {
    {"!!ARBvp1.0", GpuProgramTextKind::kDesktopGL},      {"3.0-!!ARBvp1.0", GpuProgramTextKind::kDesktopGL},
    {"!!ARBfp1.0", GpuProgramTextKind::kDesktopGL},      {"3.0-!!ARBfp1.0", GpuProgramTextKind::kDesktopGL},
    {"!!GLSL", GpuProgramTextKind::kDesktopGL},          {"!!GLES3", GpuProgramTextKind::kGLES3},
    {"!!GLES", GpuProgramTextKind::kGLES},               {"!!ATIfs1.0", GpuProgramTextKind::kATIfs},
    {"vs_1_1", GpuProgramTextKind::kOtherPlatform},      {"vs_2_0", GpuProgramTextKind::kOtherPlatform},
    {"vs_3_0", GpuProgramTextKind::kOtherPlatform},      {"ps_2_0", GpuProgramTextKind::kOtherPlatform},
    {"ps_3_0", GpuProgramTextKind::kOtherPlatform},      {"vs_4_0_level_9", GpuProgramTextKind::kOtherPlatform},
    {"ps_4_0_level_9", GpuProgramTextKind::kOtherPlatform}, {"vs_dx11", GpuProgramTextKind::kOtherPlatform},
    {"vs_4_0", GpuProgramTextKind::kOtherPlatform},      {"vs_5_0", GpuProgramTextKind::kOtherPlatform},
    {"ps_dx11", GpuProgramTextKind::kOtherPlatform},     {"ps_4_0", GpuProgramTextKind::kOtherPlatform},
    {"ps_5_0", GpuProgramTextKind::kOtherPlatform},      {"gs_4_0", GpuProgramTextKind::kOtherPlatform},
    {"gs_5_0", GpuProgramTextKind::kOtherPlatform},      {"hs_5_0", GpuProgramTextKind::kOtherPlatform},
    {"ds_5_0", GpuProgramTextKind::kOtherPlatform},      {"vs_360", GpuProgramTextKind::kOtherPlatform},
    {"ps_360", GpuProgramTextKind::kOtherPlatform},      {"sce_vp_rsx", GpuProgramTextKind::kOtherPlatform},
    {"sce_fp_rsx", GpuProgramTextKind::kOtherPlatform},  {"agal_vs", GpuProgramTextKind::kOtherPlatform},
    {"agal_ps", GpuProgramTextKind::kOtherPlatform},     {"sce_vp_psp2", GpuProgramTextKind::kOtherPlatform},
    {"sce_fp_psp2", GpuProgramTextKind::kOtherPlatform}, {"sce_vs", GpuProgramTextKind::kOtherPlatform},
    {"sce_ps", GpuProgramTextKind::kOtherPlatform},      {"sce_hs", GpuProgramTextKind::kOtherPlatform},
    {"sce_ds", GpuProgramTextKind::kOtherPlatform},      {"sce_gs", GpuProgramTextKind::kOtherPlatform},
};
} // namespace

GpuProgramTextKind ClassifyGpuProgramText(const char* text, size_t length)
{
    // A null text is classed like one with an unknown prefix.
    if (text == nullptr)
        return GpuProgramTextKind::kOther;
    for (const PrefixRow& row : kPrefixes)
    {
        const size_t prefixLength = strlen(row.prefix);
        // The length test comes first so that a text shorter than the prefix is never read past
        // its end; the text needs no terminator.
        if (prefixLength <= length && memcmp(text, row.prefix, prefixLength) == 0)
            return row.kind;
    }
    return GpuProgramTextKind::kOther;
}

// The number of characters to skip to reach the program itself: 7 for "!!GLES3", 6 for "!!GLES".
// Other kinds answer 0, so nothing is skipped. These numbers must change together with the table's
// prefixes.
size_t GpuProgramTextPrefixLength(GpuProgramTextKind kind)
{
    return kind == GpuProgramTextKind::kGLES3 ? 7 : kind == GpuProgramTextKind::kGLES ? 6 : 0;
}

// Each GLES kind is accepted by exactly one renderer kind: a "!!GLES" text is turned down on the
// ES 3.0 renderer just as a "!!GLES3" text is on the ES 2.0 one.
bool IsGpuProgramTextSupported(const char* text, size_t length, int rendererKind)
{
    switch (ClassifyGpuProgramText(text, length))
    {
    case GpuProgramTextKind::kGLES3:
        return rendererKind == kRendererKindGLES30;
    case GpuProgramTextKind::kGLES:
        return rendererKind == kRendererKindGLES20;
    case GpuProgramTextKind::kATIfs:
        PrintfToConsole("@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
        return false;
    case GpuProgramTextKind::kDesktopGL:
    case GpuProgramTextKind::kOtherPlatform:
        return false;
    case GpuProgramTextKind::kOther:
        return true; // refused, with its reason, when the program is created
    }
    // Reached only by a value outside the cases above, since every case returns.
    return false;
}
