#pragma once

// Companion of a paletted layer: converts the emulated palette RAM it covers into the
// machine's colour table and says where each palette starts in that table.

class PaletteMapper
{
public:
    // Converts the palette RAM into the colour table; returns a machine-defined change
    // mask (0 where the machine uses none).
    virtual int Update() = 0;
    // Where palette `palette` starts in the colour table, as the machine's layers use it.
    virtual int ColorBase(int palette) = 0;
    virtual ~PaletteMapper() = default;
};
