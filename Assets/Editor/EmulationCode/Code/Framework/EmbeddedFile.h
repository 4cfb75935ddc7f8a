#pragma once
// Files built into the runner and the machines' tests at build time (home-made test ROMs), made by
// corva_embed_file() in CMake. Header only: it sits with the emulation, below every user of it.

#include <cstddef>
#include <cstdint>
#include <vector>

#define CORVA_EMBEDDED_FILE(symbol)                                                                          \
    extern "C" const unsigned char symbol[];                                                                 \
    extern "C" const size_t symbol##_size

#define EMBEDDED_BYTES(symbol) std::vector<uint8_t>(symbol, symbol + symbol##_size)
