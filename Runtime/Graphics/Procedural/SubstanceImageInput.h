#pragma once
// What a procedural material keeps for one image input: the source texture resolved from the
// input's value, and the buffers the generation side fills from it (owned by the entry, null
// until then, freed under the procedural memory label).

class Texture2D;

struct SubstanceImageInput
{
    Texture2D* source = nullptr;
    void* imageCopy = nullptr;
    void* descriptor = nullptr;
    void* data = nullptr;
};
