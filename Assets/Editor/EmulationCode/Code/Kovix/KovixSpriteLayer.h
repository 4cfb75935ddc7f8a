/*
 * Declares a layer that sorts sprite entries into four priority lists, then draws them while
 * reading another layer's plane to decide which pixels are hidden.
 */
#pragma once

#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/Video/Layers/VideoLayer.h"

struct T11Cpu;
class KovixPriorityLayer;

// Motion objects from the per-band copies of the motion-object RAM.
class KovixSpriteLayer : public PalettedVideoLayer
{
public:
    static constexpr int kListCapacity = 256;

    KovixSpriteLayer(T11Cpu* cpu, const uint8_t* sprites, const KovixPriorityLayer* priority);
    int Render(int sx, int sy) override;

private:
    struct Item
    {
        const uint8_t* entry;
        int u;
        // Bottom row, inclusive, 0 to 511 before any wrapping of the start row.
        int vLast;
        int top;
        int bottom;
    };
    void BuildLists();
    void DrawItem(const Item& item, uint8_t* frame, int sx, int sy);

    T11Cpu* cpu;
    const KovixPriorityLayer* priority;
    Item lists[4][kListCapacity];
    int listCount[4];
};
