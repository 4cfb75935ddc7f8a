/*
 * Turns scanner token kinds into readable text for a token listing. A table indexed by the kind
 * gives the name, three predicates tell which field of the scanned value is meaningful, and the
 * description joins the two. The predicates decide which field is read, so they must agree with
 * what the scanner fills in.
 */
#include "Runtime/Shaders/Lumacrest/TokenNames.h"

#include <cstdio>

#include "LumacrestGrammar.h"

namespace Lumacrest
{
namespace
{
// Lookup is by kind minus TOK_SHADER, so the order must follow the grammar's numbering. The
// assertion below catches a missing or extra name, but not two that are swapped.
const char* const kTokenNames[] = {
    "TOK_SHADER", "TOK_PASS", "TOK_USEPASS", "TOK_GRABPASS", "TOK_MATRIX", "TOK_ZTEST", "TOK_ALPHATEST",
    "TOK_CULL", "TOK_BLEND", "TOK_BLENDOP", "TOK_COLORMASK", "TOK_SEPARATESPECULAR", "TOK_COMBINE", "TOK_ONE",
    "TOK_LERP", "TOK_DOT3", "TOK_DOT3RGBA", "TOK_SETTEXTURE", "TOK_SUBSHADER", "TOK_TEXGEN", "TOK_LIGHTMAPMODE",
    "TOK_COLOR", "TOK_CONSTANTCOLOR", "TOK_LIGHTING", "TOK_ALPHATOMASK", "TOK_MATERIAL", "TOK_AMBIENT",
    "TOK_DIFFUSE", "TOK_SPECULAR", "TOK_EMISSION", "TOK_SHININESS", "TOK_PROPERTIES", "TOK_FLOAT", "TOK_RANGE",
    "TOK_VECTOR", "TOK_COLORMATERIAL", "TOK_ZWRITE", "TOK_QUAD", "TOK_DOUBLE", "TOK_BINDCHANNELS", "TOK_BIND",
    "TOK_TAGS", "TOK_FOG", "TOK_OFFSET", "TOK_NAME", "TOK_KEYWORDS", "TOK_PROGRAM", "TOK_CATEGORY",
    "TOK_FALLBACK", "TOK_DEPENDENCY", "TOK_LOD", "TOK_SUBPROGRAM", "TOK_CUSTOMEDITOR", "TOK_GPUPROGRAMID",
    "TOK_CONSTBUFFER", "TOK_BINDCB", "TOK_SETBUFFER", "TOK_VECTORINT", "TOK_SCALARINT", "TOK_VECTORBOOL",
    "TOK_SCALARBOOL", "TOK_DENSITY", "TOK_MODE", "TOK_ON", "TOK_OFF", "TOK_STENCIL", "TOK_REF", "TOK_READMASK",
    "TOK_WRITEMASK", "TOK_COMP", "TOK_STENCILPASS", "TOK_FAIL", "TOK_ZFAIL", "TOK_COMPFRONT", "TOK_PASSFRONT",
    "TOK_FAILFRONT", "TOK_ZFAILFRONT", "TOK_COMPBACK", "TOK_PASSBACK", "TOK_FAILBACK", "TOK_ZFAILBACK",
    "TOK_IDENTIFIER", "TOK_STRING", "TOK_BRACKETNAME", "TOK_NUMBER", "TOK_CULLMODE", "TOK_BLENDFACTOR",
    "TOK_BLENDOPVALUE", "TOK_COMPAREFUNC", "TOK_TEXGENMODE", "TOK_COLORMASKVALUE", "TOK_CHANNEL", "TOK_FOGMODE",
    "TOK_COMBINERSOURCE", "TOK_TEXTUREDIM", "TOK_COLORMATERIALMODE", "TOK_STENCILOP",
};
static_assert(sizeof(kTokenNames) / sizeof(kTokenNames[0]) == TOK_STENCILOP - TOK_SHADER + 1, "one name per kind");
} // namespace

const char* GetTokenKindName(int kind)
{
    if (kind < TOK_SHADER || kind > TOK_STENCILOP)
        return nullptr;
    return kTokenNames[kind - TOK_SHADER];
}

bool TokenHasText(int kind)
{
    return kind == TOK_IDENTIFIER || kind == TOK_STRING || kind == TOK_BRACKETNAME;
}

bool TokenHasNumber(int kind)
{
    return kind == TOK_NUMBER;
}

// Relies on the enumerated-value kinds being numbered without a gap, from TOK_CULLMODE to
// TOK_STENCILOP.
bool TokenHasIntValue(int kind)
{
    return kind >= TOK_CULLMODE && kind <= TOK_STENCILOP;
}
std::string DescribeToken(int kind, const ScanValue& value)
{
    char text[64];
    const char* name = GetTokenKindName(kind);
    if (!name)
    {
        // Kind 123 gives '{' in quotes, while a newline, kind 10, gives CHAR(10).
        if (kind >= ' ' && kind < 127)
            snprintf(text, sizeof(text), "'%c'", (char)kind);
        else
            snprintf(text, sizeof(text), "CHAR(%d)", kind);
        return text;
    }
    // Skips the four characters of "TOK_", so TOK_LERP becomes LERP.
    std::string result(name + 4);
    // Joined as strings because a scanned text can be longer than the 64-byte buffer.
    if (TokenHasText(kind))
        return result + "(" + value.text + ")";
    if (TokenHasNumber(kind))
        snprintf(text, sizeof(text), "(%g)", value.floatValue);
    else if (TokenHasIntValue(kind))
        snprintf(text, sizeof(text), "(%d)", value.intValue);
    else
        return result;
    return result + text;
}
} // namespace Lumacrest
