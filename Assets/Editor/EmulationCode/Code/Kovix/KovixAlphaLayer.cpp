#include "Assets/Editor/EmulationCode/Code/Kovix/KovixAlphaLayer.h"

#include <cstring>

#include "Assets/Editor/EmulationCode/Code/Kovix/KovixFrame.h"
#include "Assets/Editor/EmulationCode/Code/Video/Layers/PaletteMapper.h"
#include "Assets/Editor/EmulationCode/Code/T11/T11Cpu.h"

KovixAlphaLayer::KovixAlphaLayer(T11Cpu* owner, const uint8_t* characters)
    : cpu(owner)
{
    source = characters;
    videoRam = owner->windowBufferA;
}

int KovixAlphaLayer::Render(int, int)
{
    uint8_t* frame = KovixFrame::Target();
    if (!frame)
        return 0;
    if (mapper)
        mapper->Update();
    const uint8_t* map = static_cast<const uint8_t*>(videoRam);
    const uint8_t* characters = static_cast<const uint8_t*>(source);
    for (int row = 0; row < 48; ++row)
        for (int column = 0; column < 64; ++column)
        {
            const uint16_t word = KovixFrame::Word(map + 2 * (row * 64 + column));
            const int code = word & 0x3FF;
            // Native cell (column, row) is the frame block at x = 8 row, y = 8 (63 - column);
            // the decoded character is already stored in the frame's orientation.
            uint8_t* block = frame + (8 * (63 - column)) * KovixFrame::kWidth + 8 * row;
            if (code == 0)
            {
                // A blank cell: eight zero bytes a row, stored as one word.
                for (int y = 0; y < 8; ++y)
                    std::memset(block + y * KovixFrame::kWidth, 0, 8);
                continue;
            }
            const uint8_t base = static_cast<uint8_t>(mapper ? mapper->ColorBase((word >> 13) & 7) : 0);
            const uint8_t* ch = characters + code * 64;
            for (int y = 0; y < 8; ++y)
            {
                uint8_t* out = block + y * KovixFrame::kWidth;
                const uint8_t* in = ch + y * 8;
                // Branch-free, so the eight pixels of a row go together: 0 stays 0, others add the base.
                for (int x = 0; x < 8; ++x)
                    out[x] = static_cast<uint8_t>((base + in[x]) & -static_cast<int>(in[x] != 0));
            }
        }
    return 1;
}
