/*
 * Defines the constant attribute table that the header declares. The unused row 3 makes texture
 * coordinate set k sit in row 4 + k although its location is 3 + k, and the last number of each
 * row is its index plus one.
 */
#include "Runtime/GfxDevice/GLES/VertexAttributeTable.h"

const VertexAttributeRow kVertexAttributeTable[kVertexAttributeRowCount] = {
    {"_glesVertex", 0, "Vertex", 1},
    {"_glesColor", 1, "Color", 2},
    {"_glesNormal", 2, "Normal", 3},
    {"_gles_unused__", -1, "", 4},
    {"_glesMultiTexCoord0", 3, "TexCoord", 5},
    {"_glesMultiTexCoord1", 4, "TexCoord1", 6},
    {"_glesMultiTexCoord2", 5, "TexCoord2", 7},
    {"_glesMultiTexCoord3", 6, "TexCoord3", 8},
    {"_glesMultiTexCoord4", 7, "TexCoord4", 9},
    {"_glesMultiTexCoord5", 8, "TexCoord5", 10},
    {"_glesMultiTexCoord6", 9, "TexCoord6", 11},
    {"_glesMultiTexCoord7", 10, "TexCoord7", 12},
};
