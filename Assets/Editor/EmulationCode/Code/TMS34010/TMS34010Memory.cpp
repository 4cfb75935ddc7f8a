// Bit-addressed memory of the TMS34010 boards: page assignment, reads and direct stores, the
// per-page write handlers, the special I/O writes, the board control register and the CMOS.

#include <cstring>
#include <new>

#include "Assets/Editor/EmulationCode/Code/TMS34010/TMS34010Internal.h"

namespace
{
using Cpu = Tms34010Cpu;

// Addresses here are bit addresses: 0x200000 bits are 0x40000 bytes, or four 64 KB pages, so
// pixels in pages 0-3 have their palette bytes in pages 4-7.
const uint32_t kPaletteOffsetBits = 0x200000;   // palette plane lies 0x40000 bytes above its pixel
const uint32_t kCmosWindow = 0x01400000;
const uint32_t kCmosStore = 0x01420000;
const uint32_t kIoBase = 0xC0000000;
const uint32_t kPaletteRegister = 0x01A80080;

// 32 needs its own case because shifting a 32-bit value by 32 is undefined. LowMask(6) gives 0x3F.
inline uint32_t LowMask(uint32_t bits) { return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1; }

// ---- windows of plain memory ----

void VideoRamStore(Cpu& cpu, uint32_t a, uint32_t v, uint32_t bits)
{
    // The pixel is stored even when palette writes are off; the flag stops just the second store,
    // into the palette plane.
    cpu.StoreBits(a, v, bits);
    if (cpu.shadowWriteDisabled)
        return;
    if (bits <= 8)
    {
        // Every pixel byte the store touched gets the palette byte.
        uint32_t first = a & ~7u;
        // A narrow store can straddle two bytes: 4 bits at address 6 cover bits 6-9, so first is 0
        // and last is 8 and both palette bytes are filled. Wider stores put the fill at the same
        // bit offset and width as the pixels instead.
        uint32_t last = (a + bits - 1) & ~7u;
        for (uint32_t b = first;; b += 8)
        {
            cpu.StoreBits(b + kPaletteOffsetBits, cpu.shadowFill[0] & 0xFF, 8);
            if (b == last)
                break;
        }
    }
    else
        cpu.StoreBits(a + kPaletteOffsetBits, cpu.shadowFill[0], bits);
}

template <uint32_t N> void VideoRamWrite(Cpu& cpu, uint32_t a, uint32_t v) { VideoRamStore(cpu, a, v, N); }
// The width is not part of the handler signature, so handlers for unlisted sizes take it from
// pendingWriteBits, which WriteWithSize and WriteField set just before the call.
void VideoRamWriteOther(Cpu& cpu, uint32_t a, uint32_t v) { VideoRamStore(cpu, a, v, cpu.pendingWriteBits); }

template <uint32_t N> void RamWrite(Cpu& cpu, uint32_t a, uint32_t v) { cpu.StoreBits(a, v, N); }
void RamWriteOther(Cpu& cpu, uint32_t a, uint32_t v) { cpu.StoreBits(a, v, cpu.pendingWriteBits); }

inline uint32_t ColourRamAddress(const Cpu& cpu, uint32_t a)
{
    // Board type 1 decodes colour RAM without address bit 16: the upper 8 KB of each 16 KB mirror the lower.
    return cpu.config.boardType == 1 ? a & ~0x10000u : a;
}
template <uint32_t N> void ColourRamWrite(Cpu& cpu, uint32_t a, uint32_t v) { cpu.StoreBits(ColourRamAddress(cpu, a), v, N); }
void ColourRamWriteOther(Cpu& cpu, uint32_t a, uint32_t v) { cpu.StoreBits(ColourRamAddress(cpu, a), v, cpu.pendingWriteBits); }

// Default entry of the write tables: a program write to a page without a window handler, such as
// ROM or open bus, is dropped here. Loading code gets around this by using StoreBits or the page
// pointers directly.
void WriteNothing(Cpu&, uint32_t, uint32_t) {}

// ---- register windows: narrow or odd-sized writes are merged into the byte, word or long
// that holds them and handed to that size's handler of the page ----

void MergeWrite(Cpu& cpu, uint32_t a, uint32_t v, uint32_t bits, Cpu::WriteHandler h8, Cpu::WriteHandler h16,
                Cpu::WriteHandler h32)
{
    // Picks the smallest unit that holds the field. Four bits at offset 4 fit a byte and use mask
    // 0xF0; eight bits at offset 12 cross both the byte and the word, so they go to the 32-bit
    // handler. Neighbouring bits are read back first, because the handlers act on whole registers.
    uint32_t s8 = a & 7;
    if (s8 + bits <= 8)
    {
        uint32_t base = a - s8, m = LowMask(bits) << s8;
        h8(cpu, base, (cpu.ReadBits(base, 8) & ~m) | ((v << s8) & m));
        return;
    }
    uint32_t s16 = a & 15, base = a - s16;
    if (s16 + bits <= 16)
    {
        uint32_t m = LowMask(bits) << s16;
        h16(cpu, base, (cpu.ReadBits(base, 16) & ~m) | ((v << s16) & m));
        return;
    }
    // The long starts at a 16-bit boundary, so 32 - s16 bits are left in it. A 32-bit value at
    // offset 4 puts 28 bits here and passes its top 4 bits on at base + 32. That remainder is at
    // most 15 bits and starts aligned, so the recursion goes one level deep.
    uint32_t lowBits = bits < 32 - s16 ? bits : 32 - s16;
    uint32_t m = LowMask(lowBits) << s16;
    h32(cpu, base, (cpu.ReadBits(base, 32) & ~m) | ((v << s16) & m));
    if (lowBits < bits)
        MergeWrite(cpu, base + 32, v >> lowBits, bits - lowBits, h8, h16, h32);
}

inline uint32_t DmaAddress(const Cpu& cpu, uint32_t a)
{
    // On board type 3 the mirror bits are forced on, so mirrored addresses fall on one address for
    // both the register comparisons and the stored data.
    return cpu.config.boardType == 3 ? a | cpu.config.dmaMirrorBits : a;
}

void SetShadowFromPalette(Cpu& cpu, uint32_t value)
{
    // The 16-bit palette is repeated in both halves, 0x1234 becoming 0x12341234, so a 32-bit video
    // store gives both of its 16-bit halves the same palette.
    uint32_t fill = (value & 0xFFFF) | (value & 0xFFFF) << 16;
    cpu.shadowFill[0] = fill;
    cpu.shadowFill[1] = fill;
}

// Handles a write to the DMA registers at 8, 16 or 32 bits. The control register and the palette
// register can each be hit directly or as the upper half of a long that starts 16 bits below, and
// both cases are checked.
template <uint32_t N> void DmaWrite(Cpu& cpu, uint32_t a, uint32_t v)
{
    a = DmaAddress(cpu, a);
    const uint32_t control = cpu.config.dmaControlAddress;
    if (a == control)
    {
        // The register above the control word is stored first, because WriteDmaControl calls the
        // blitter's handler at once and that handler must find it already in memory. The control
        // value itself goes to the handler and is not stored here.
        if (N == 32)
            cpu.StoreBits(a + 16, v >> 16, 16);
        cpu.WriteDmaControl((uint16_t)(N == 8 ? v & 0xFF : v & 0xFFFF));
        return;
    }
    // A long that ends on the control register: its low word is stored before the high word is
    // handed over as the control value, for the same reason of order.
    if (N == 32 && a + 16 == control)
    {
        cpu.StoreBits(a, v, 16);
        cpu.WriteDmaControl((uint16_t)(v >> 16));
        return;
    }
    // Unlike the control register, the palette register is also stored in memory, after the shadow
    // fill used by video writes has been updated.
    if (a == kPaletteRegister)
        SetShadowFromPalette(cpu, N == 8 ? v & 0xFF : v);
    else if (N == 32 && a + 16 == kPaletteRegister)
        SetShadowFromPalette(cpu, v >> 16);
    cpu.StoreBits(a, v, N);
}
void DmaWriteMerged(Cpu& cpu, uint32_t a, uint32_t v, uint32_t bits)
{
    MergeWrite(cpu, a, v, bits, DmaWrite<8>, DmaWrite<16>, DmaWrite<32>);
}
void DmaWrite4(Cpu& cpu, uint32_t a, uint32_t v) { DmaWriteMerged(cpu, a, v, 4); }
void DmaWriteOther(Cpu& cpu, uint32_t a, uint32_t v) { DmaWriteMerged(cpu, a, v, cpu.pendingWriteBits); }

template <uint32_t N> void SpecialWrite(Cpu& cpu, uint32_t a, uint32_t v)
{
    // HandleSpecialWrite takes the address by reference and may move it to its unmirrored or
    // mirrored form, so the store must use the updated value. A result of 0 means that nothing is
    // to be stored. The register still holds its old value while the side effects run.
    if (cpu.HandleSpecialWrite(a, v))
        cpu.StoreBits(a, v, N);
}
void SpecialWriteMerged(Cpu& cpu, uint32_t a, uint32_t v, uint32_t bits)
{
    MergeWrite(cpu, a, v, bits, SpecialWrite<8>, SpecialWrite<16>, SpecialWrite<32>);
}
void SpecialWrite4(Cpu& cpu, uint32_t a, uint32_t v) { SpecialWriteMerged(cpu, a, v, 4); }
void SpecialWriteOther(Cpu& cpu, uint32_t a, uint32_t v) { SpecialWriteMerged(cpu, a, v, cpu.pendingWriteBits); }

// One handler per write size, in the order of the WriteSize values. InstallPages copies entry i to
// writeTables[i], so a change to that order has to be made in each of these tables too.
struct PageHandlers
{
    Cpu::WriteHandler bySize[Cpu::kWriteSizeCount];
};

const PageHandlers kVideoRamHandlers = {{VideoRamWrite<1>, VideoRamWrite<2>, VideoRamWrite<4>, VideoRamWrite<6>,
                                         VideoRamWrite<7>, VideoRamWrite<8>, VideoRamWrite<16>, VideoRamWrite<32>,
                                         VideoRamWriteOther}};
const PageHandlers kRamHandlers = {{RamWrite<1>, RamWrite<2>, RamWrite<4>, RamWrite<6>, RamWrite<7>, RamWrite<8>,
                                    RamWrite<16>, RamWrite<32>, RamWriteOther}};
const PageHandlers kColourRamHandlers = {{ColourRamWrite<1>, ColourRamWrite<2>, ColourRamWrite<4>,
                                          ColourRamWrite<6>, ColourRamWrite<7>, ColourRamWrite<8>,
                                          ColourRamWrite<16>, ColourRamWrite<32>, ColourRamWriteOther}};
// Widths of 1, 2, 6 and 7 bits are dropped in this window. Four bits and the unlisted widths, such
// as 12, are merged into a full register first.
const PageHandlers kDmaHandlers = {{WriteNothing, WriteNothing, DmaWrite4, WriteNothing, WriteNothing, DmaWrite<8>,
                                    DmaWrite<16>, DmaWrite<32>, DmaWriteOther}};
const PageHandlers kSpecialHandlers = {{WriteNothing, WriteNothing, SpecialWrite4, WriteNothing, WriteNothing,
                                        SpecialWrite<8>, SpecialWrite<16>, SpecialWrite<32>, SpecialWriteOther}};

// The later boards merge a 1-bit special write into its 16-bit word.
void SpecialWrite1Word(Cpu& cpu, uint32_t a, uint32_t v)
{
    // The whole word is rebuilt because the register decoding works on 16-bit values: writing 1 at
    // offset 5 sets bit 5 and keeps the other fifteen bits as read.
    uint32_t s = a & 15, base = a - s;
    SpecialWrite<16>(cpu, base, (cpu.ReadBits(base, 16) & ~(1u << s)) | ((v & 1) << s));
}
const PageHandlers kLaterSpecialHandlers = {{SpecialWrite1Word, WriteNothing, SpecialWrite4, WriteNothing,
                                             WriteNothing, SpecialWrite<8>, SpecialWrite<16>, SpecialWrite<32>,
                                             SpecialWriteOther}};

// Fills an inclusive page range for all write sizes. A later call replaces what an earlier one
// installed, so where windows share a page the order of the calls decides.
void InstallPages(Cpu& cpu, uint32_t firstPage, uint32_t lastPage, const PageHandlers& handlers)
{
    if (lastPage >= Cpu::kPageCount)
        lastPage = Cpu::kPageCount - 1;
    for (uint32_t page = firstPage; page <= lastPage; ++page)
        for (int size = 0; size < Cpu::kWriteSizeCount; ++size)
            cpu.writeTables[size][page] = handlers.bySize[size];
}

inline uint32_t WindowPage(uint32_t bitAddress) { return bitAddress >> 19; }
// end is exclusive, so a window from 0 to 0x80000 ends in page 0, not page 1. An empty window
// still yields the page of its start.
inline uint32_t LastWindowPage(uint32_t start, uint32_t end) { return end > start ? (end - 1) >> 19 : start >> 19; }

Cpu::WriteSize WriteSizeFor(uint32_t bits)
{
    switch (bits)
    {
    case 1: return Cpu::kWrite1;
    case 2: return Cpu::kWrite2;
    case 4: return Cpu::kWrite4;
    case 6: return Cpu::kWrite6;
    case 7: return Cpu::kWrite7;
    case 8: return Cpu::kWrite8;
    case 16: return Cpu::kWrite16;
    case 32: return Cpu::kWrite32;
    default: return Cpu::kWriteOther;
    }
}
}

// ---- reads and direct stores ----

uint32_t Tms34010Cpu::ReadBits(uint32_t a, uint32_t bits) const
{
    // Byte offset within the 64 KB page. A 32-bit value at bit offset 7 spans 39 bits, so eight
    // bytes are loaded together and shifted down, which relies on a little-endian host. The page
    // table must be complete, as entries are not checked for null.
    uint32_t offset = (a >> 3) & 0xFFFF;
    uint64_t raw;
    if (offset <= kPageBytes - 8)
        std::memcpy(&raw, pageTable[a >> 19] + offset, 8);
    else
    {
        // The value crosses into the next page: take each byte through the page table.
        raw = 0;
        // Five bytes are enough for the widest case, 7 + 32 bits.
        for (uint32_t i = 0; i < 5; ++i)
            raw |= (uint64_t)*HostByte(a + 8 * i) << (8 * i);
    }
    return (uint32_t)(raw >> (a & 7)) & LowMask(bits);
}

// Stores straight into the backing pages without calling a write handler, so it has no side
// effects and can also change pages that programs cannot write.
void Tms34010Cpu::StoreBits(uint32_t a, uint32_t value, uint32_t bits)
{
    uint32_t shift = a & 7;
    // Number of bytes touched: 32 bits at bit offset 7 give (7 + 32 + 7) >> 3 = 5. Copying exactly
    // this many keeps the fast path inside the page.
    uint32_t byteCount = (shift + bits + 7) >> 3;
    uint64_t mask = (uint64_t)LowMask(bits) << shift;
    uint64_t data = ((uint64_t)value << shift) & mask;
    uint8_t* page = pageTable[a >> 19];
    uint32_t offset = (a >> 3) & 0xFFFF;
    if (offset <= kPageBytes - byteCount && page != openBusPage)
    {
        uint64_t raw = 0;
        std::memcpy(&raw, page + offset, byteCount);
        raw = (raw & ~mask) | data;
        std::memcpy(page + offset, &raw, byteCount);
        return;
    }
    // Used when the value crosses a page or starts on open bus. The page is looked up again for
    // each byte, so a value half on open bus still stores its other half.
    for (uint32_t i = 0; i < byteCount; ++i)
    {
        uint32_t byteAddress = a + 8 * i;
        uint8_t* bytePage = pageTable[byteAddress >> 19];
        if (bytePage == openBusPage)
            continue;   // open bus keeps reading all ones
        uint8_t& b = bytePage[(byteAddress >> 3) & 0xFFFF];
        uint8_t m = (uint8_t)(mask >> (8 * i));
        b = (uint8_t)((b & ~m) | ((data >> (8 * i)) & m));
    }
}

uint32_t Tms34010Cpu::ReadField(int field, uint32_t a) const
{
    const Tms34010FieldDescriptor& d = fields[field];
    uint32_t v = ReadBits(a, d.size);
    // For an 8-bit signed field 0x80 becomes 0xFFFFFF80. Unsigned fields have extensionBits 0 and
    // 32-bit fields have signBit 0, so neither is changed.
    return (v & d.signBit) ? v | d.extensionBits : v;
}

void Tms34010Cpu::WriteWithSize(WriteSize size, uint32_t a, uint32_t value, uint32_t bits)
{
    pendingWriteBits = bits;
    writeTables[size][a >> 19](*this, a, value);
}

// Uses the handler row that BuildField chose for the field's size. The page of the first bit
// selects the handler, which then takes the whole value even if it runs into the next page.
void Tms34010Cpu::WriteField(int field, uint32_t a, uint32_t value)
{
    WriteHandler* table = fieldWriteTable[field];
    pendingWriteBits = fields[field].size;
    table[a >> 19](*this, a, value);
}

namespace
{
// Turns the six field bits of the status register into ready-made masks. Bits 0-4 are the size,
// with 0 meaning 32, and bit 5 asks for sign extension: 0x30 gives size 16, signBit 0x8000 and
// extensionBits 0xFFFF0000.
void BuildField(Tms34010Cpu& cpu, int field, uint32_t bits)
{
    uint32_t size = bits & 31 ? bits & 31 : 32;
    bool signExtend = (bits & 0x20) != 0;
    Tms34010FieldDescriptor& d = cpu.fields[field];
    d.size = size;
    d.sizeComplement = 32 - size;
    d.mask = LowMask(size);
    d.signBit = size == 32 ? 0 : 1u << (size - 1);
    d.extensionBits = signExtend ? ~d.mask : 0;
    d.zeroExtensionMask = signExtend ? 0xFFFFFFFF : d.mask;
    cpu.fieldWriteTable[field] = cpu.writeTables[WriteSizeFor(size)];
}
}

void Tms34010Cpu::SetFieldSize0(uint32_t bits)
{
    // Field 0 lies in status bits 0-5 and field 1 in bits 6-11. Status and descriptor are updated
    // together, since field reads and writes look at the descriptor alone.
    st = (st & ~0x3Fu) | (bits & 0x3F);
    BuildField(*this, 0, bits);
}

void Tms34010Cpu::SetFieldSize1(uint32_t bits)
{
    st = (st & ~0xFC0u) | (bits & 0x3F) << 6;
    BuildField(*this, 1, bits);
}

// ---- page assignment ----

int Tms34010Cpu::alloc_pagespace(uint32_t totalBytes)
{
    // A null entry marks a page as unassigned for alloc_pages, so the table has to be cleared
    // before the assigning pass.
    std::memset(pageTable, 0, sizeof(pageTable));
    totalPages = totalBytes / kPageBytes;
    assignedPages = 0;
    pageSpace = new (std::nothrow) uint8_t[(size_t)totalPages * kPageBytes];
    if (!pageSpace)
    {
        Warn(kWarnPageSpace, "TMS34010: could not allocate the page space of the memory map");
        totalPages = 0;
        return 0;
    }
    std::memset(pageSpace, 0, (size_t)totalPages * kPageBytes);
    return 1;
}

// Runs twice per window: first with assign false to add up the bytes needed, then with assign true
// to hand out pages. Pages shared by two windows are counted twice but assigned once, so the count
// is an upper bound.
uint32_t Tms34010Cpu::alloc_pages(bool assign, uint32_t start, uint32_t byteLength)
{
    uint32_t first = start >> 19;
    // This is the byte just past the window, so a window that ends on a page boundary also takes
    // the following page: 0x40000 bytes from 0 cover pages 0-4. The sum is 64-bit so that a long
    // window cannot wrap.
    uint64_t lastByte = (uint64_t)(start >> 3) + byteLength;
    uint32_t last = (uint32_t)(lastByte >> 16);
    if (last >= kPageCount)
        last = kPageCount - 1;
    uint32_t counted = 0;
    for (uint32_t page = first; page <= last; ++page)
    {
        counted += kPageBytes;
        if (!assign || pageTable[page])
            continue;
        if (assignedPages >= totalPages)
        {
            Warn(kWarnMapPages, "TMS34010: memory map needs more pages than were counted");
            continue;
        }
        pageTable[page] = pageSpace + (size_t)assignedPages++ * kPageBytes;
    }
    return counted;
}

namespace
{
struct Window
{
    uint32_t start;
    uint32_t bytes;
};

// The start is in bits and the length in bytes, hence the divisions by 8. BuildMemoryMap picks out
// entry 2, the program ROM, and entry 7, the image ROM, by position, so new windows belong at the
// end of the list.
int ListWindows(const Tms34010Config& c, Window* out)
{
    int n = 0;
    out[n++] = {0x00000000, 0x40000};
    out[n++] = {0x00200000, 0x40010};
    out[n++] = {c.programRomBase, (c.programRomEnd - c.programRomBase) / 8};
    out[n++] = {c.ramStart, (c.ramEnd - c.ramStart) / 8};
    out[n++] = {kCmosWindow, 0x4200};
    out[n++] = {kCmosStore, 0x4000};
    out[n++] = {c.colourRamStart, (c.colourRamEnd - c.colourRamStart) / 8};
    out[n++] = {c.imageRomStart, (c.imageRomEnd - c.imageRomStart) / 8};
    out[n++] = {kIoBase, 576};
    out[n++] = {c.dmaStart, (c.dmaEnd - c.dmaStart) / 8};
    out[n++] = {c.inputPortAddress, (c.inputWindowEnd - c.inputPortAddress) / 8};
    return n;
}

// Copies into a window page by page, never past the window's byte length.
void CopyIntoWindow(Cpu& cpu, uint32_t start, uint32_t windowBytes, const uint8_t* source, uint32_t length)
{
    if (!source)
        return;
    if (length > windowBytes)
        length = windowBytes;
    uint32_t done = 0;
    while (done < length)
    {
        uint32_t a = start + done * 8;
        uint32_t offset = (a >> 3) & 0xFFFF;
        // Neighbouring pages of a window need not be adjacent in host memory, so a chunk stops at
        // the page end. Bytes meant for an open-bus page are skipped but still counted, which
        // keeps later bytes at their right places.
        uint32_t chunk = Cpu::kPageBytes - offset;
        if (chunk > length - done)
            chunk = length - done;
        uint8_t* page = cpu.pageTable[a >> 19];
        if (page != cpu.openBusPage)
            std::memcpy(page + offset, source + done, chunk);
        done += chunk;
    }
}
}

void Tms34010Cpu::UnpackImageRomPlanes(const uint8_t* imageRom)
{
    // Twelve 2-bit planes make 6-bit pixels: group i takes planes (i + 4j), j = 0..2, each source
    // byte giving four 2-bit values, lowest bits first.
    const uint32_t count = hooks->planarImageRomBytes;
    // Twelve planes of count bytes become four groups of 4 x count pixels, since a source byte
    // yields four pixels; that is 16 x count bytes. Planes beyond the end of a short image stay
    // zero.
    uint8_t* planes = new (std::nothrow) uint8_t[12 * (size_t)count];
    uint8_t* pixels = new (std::nothrow) uint8_t[16 * (size_t)count];
    if (planes && pixels)
    {
        std::memset(planes, 0, 12 * (size_t)count);
        std::memset(pixels, 0, 16 * (size_t)count);
        uint32_t length = config.imageRomLength < 12 * count ? config.imageRomLength : 12 * count;
        if (imageRom)
            std::memcpy(planes, imageRom, length);
        for (uint32_t i = 0; i < 4; ++i)
            for (uint32_t j = 0; j < 3; ++j)
            {
                // Group 1, for example, is built from planes 1, 5 and 9. If they hold 3, 2 and 1
                // for a pixel, the result is 3 | 2 << 2 | 1 << 4 = 0x1B. The OR relies on the
                // pixel buffer being cleared first.
                const uint8_t* src = planes + (size_t)(i + 4 * j) * count;
                uint8_t* out = pixels + (size_t)4 * i * count;
                for (uint32_t k = 0; k < count; ++k)
                    for (uint32_t m = 0; m < 4; ++m)
                        out[4 * k + m] |= (uint8_t)(((src[k] >> (2 * m)) & 3) << (2 * j));
            }
        CopyIntoWindow(*this, config.imageRomStart, (config.imageRomEnd - config.imageRomStart) / 8, pixels,
                       16 * count);
    }
    else
        Warn(kWarnPlaneBuffers, "TMS34010: could not allocate the image ROM plane buffers");
    delete[] planes;
    delete[] pixels;
}

// Builds the map in a fixed order: count the pages, allocate them, assign the windows, fill the
// gaps with open bus, then copy the images in. It returns 0 if the page space cannot be allocated.
int Tms34010Cpu::BuildMemoryMap(const uint8_t* programRom, const uint8_t* imageRom, const uint8_t* cmos)
{
    Window windows[16];
    int windowCount = ListWindows(config, windows);
    uint32_t total = kPageBytes;   // the open-bus page
    for (int i = 0; i < windowCount; ++i)
        total += alloc_pages(false, windows[i].start, windows[i].bytes);
    if (!alloc_pagespace(total))
        return 0;
    for (int i = 0; i < windowCount; ++i)
        alloc_pages(true, windows[i].start, windows[i].bytes);
    // 0xFFFF bytes rather than 0x10000 keep this to a single page, because alloc_pages also takes
    // the page that holds the byte after the window.
    alloc_pages(true, 0x10000000, 0xFFFF);
    openBusPage = pageTable[0x10000000 >> 19];
    std::memset(openBusPage, 0xFF, kPageBytes);
    // Must follow the last alloc_pages call, which would take a page already pointing at open bus
    // for an assigned one. From here on no entry is null, as ReadBits needs.
    for (uint32_t page = 0; page < kPageCount; ++page)
        if (!pageTable[page])
            pageTable[page] = openBusPage;
    videoRam = pageTable[0];
    ioRegisters = HostByte(kIoBase);

    // Keeps the page pointers of each bank so that SelectImageRomBank can switch banks by changing
    // pointers instead of copying data. This has to happen while the page table still shows the
    // unswitched layout.
    if (config.imageRomBanks)
    {
        // Bank b is the 128 pages at imageRomStart + b x 0x4000000.
        uint32_t banks = config.imageRomBanks < 4 ? config.imageRomBanks : 4;
        for (uint32_t b = 0; b < banks; ++b)
            for (uint32_t p = 0; p < 128; ++p)
            {
                uint32_t page = (config.imageRomStart >> 19) + b * 128 + p;
                imageRomBankPages[b][p] = page < kPageCount ? pageTable[page] : openBusPage;
            }
    }

    CopyIntoWindow(*this, config.programRomBase, windows[2].bytes, programRom, config.programRomLength);
    if (config.boardType == 1 && hooks->planarImageRomBytes != 0)
        UnpackImageRomPlanes(imageRom);
    else
        CopyIntoWindow(*this, config.imageRomStart, windows[7].bytes, imageRom, config.imageRomLength);

    // The CMOS image may be shorter than the store: the rest reads as the blank fill.
    uint32_t cmosBytes = cmos ? (config.cmosLength < kCmosBytes ? config.cmosLength : (uint32_t)kCmosBytes) : 0;
    // Board types 0 and 1 see the CMOS through a window onto one page of a larger store, and the
    // window starts with the store's first page. The other boards get the image in the window
    // directly.
    if (config.boardType <= 1)
    {
        uint8_t* store = HostByte(kCmosStore);
        std::memset(store, 0xCD, kCmosBytes);
        if (cmosBytes)
            std::memcpy(store, cmos, cmosBytes);
        std::memcpy(HostByte(kCmosWindow), store, kCmosWindowBytes);
    }
    else if (cmosBytes)
        std::memcpy(HostByte(kCmosWindow), cmos, cmosBytes);
    return 1;
}

void Tms34010Cpu::BuildIoHandlers()
{
    // All pages start as write-protected; the windows below then replace the entries they need.
    for (int size = 0; size < kWriteSizeCount; ++size)
        for (uint32_t page = 0; page < kPageCount; ++page)
            writeTables[size][page] = WriteNothing;
    const Tms34010Config& c = config;
    InstallPages(*this, 0, 3, c.boardType <= 1 ? kVideoRamHandlers : kRamHandlers);
    InstallPages(*this, WindowPage(c.ramStart), LastWindowPage(c.ramStart, c.ramEnd), kRamHandlers);
    // CMOS writes go to the window as plain RAM. They reach the store when SelectCmosPage copies
    // the window back.
    InstallPages(*this, WindowPage(kCmosWindow), WindowPage(kCmosWindow), kRamHandlers);
    InstallPages(*this, WindowPage(c.colourRamStart), LastWindowPage(c.colourRamStart, c.colourRamEnd),
                 kColourRamHandlers);
    uint32_t dmaPage = WindowPage(c.dmaStart);
    InstallPages(*this, dmaPage ? dmaPage - 1 : 0, dmaPage, kDmaHandlers);
    const PageHandlers& special = c.boardType <= 1 ? kSpecialHandlers : kLaterSpecialHandlers;
    // The special pages are installed last and replace other handlers on the same page.
    // HandleSpecialWrite therefore also has to recognise colour RAM and DMA addresses.
    InstallPages(*this, WindowPage(kIoBase), WindowPage(kIoBase), special);
    InstallPages(*this, WindowPage(c.soundCommandAddress), WindowPage(c.soundCommandAddress), special);
    InstallPages(*this, WindowPage(c.boardControlAddress), WindowPage(c.boardControlAddress), special);
}

// ---- special writes ----

int Tms34010Cpu::HandleSpecialWrite(uint32_t& a, uint32_t v)
{
    const Tms34010Config& c = config;
    if ((int32_t)a >= (int32_t)c.colourRamStart && (int32_t)a <= (int32_t)c.colourRamEnd)
    {
        a &= ~0x10000u;
        return 1;
    }
    bool inDma = a >= c.dmaStart && a <= c.dmaEnd;
    if (!inDma && c.boardType == 3)
    {
        // Board type 3 also reaches the DMA registers through mirrors, so the range test is
        // repeated on the masked address.
        uint32_t masked = a & c.dmaMirrorMask;
        inDma = masked >= c.dmaStart && masked <= c.dmaEnd;
    }
    if (inDma)
    {
        if (c.dmaMirrorBits)
            a |= c.dmaMirrorBits;
        if (a == c.dmaControlAddress)
        {
            WriteDmaControl((uint16_t)(v & 0xFFFF));
            return 0;
        }
        if (a == kPaletteRegister)
        {
            uint32_t fill = (v & 0xFFFF) | v << 16;
            shadowFill[0] = fill;
            // With bit 15 of the palette set, the repeated fill has bit 31 set and the second
            // entry becomes all ones: 0x8001 gives 0x80018001 and 0xFFFFFFFF.
            shadowFill[1] = (fill & 0x80000000) ? 0xFFFFFFFF : fill;
        }
        return 1;
    }
    // The I/O block is 32 registers of 16 bits, the last at offset 0x1F0. The sound command and
    // board control addresses must match exactly, and nothing outside the block is stored.
    if (a < kIoBase || a > kIoBase + 0x1F0)
    {
        if (a == c.soundCommandAddress)
            DecodeSoundCommand(v & 0xFFFF);
        else if (a == c.boardControlAddress)
            WriteBoardControl(v);
        return 0;
    }
    switch ((a - kIoBase) >> 4)
    {
    case kDPYCTL:
        shiftRegisterMode = (v >> 11) & 1;
        break;
    case kDPYSTRT:
        // The start line is kept inverted in the register. For 0x0010 the count-down form gives (0
        // - 1) & 0x1FF = 511, and the other form gives 1 ^ 0xFFF = 4094.
        displayLineOffset =
            hooks->displayStartCountsDown ? (int)((0u - (v >> 4)) & 0x1FF) : (int)(((v >> 4) & 0xFFF) ^ 0xFFF);
        break;
    case kINTENB:
    case kINTPEND:
        CheckInterrupts();   // sees the register's old value
        break;
    case kCONVSP:
        // Equals 31 minus the low five bits, turning the conversion factor into a shift: 19 gives
        // 12, a pitch of 4096 bits. CONVDP works the same way.
        sourcePitchShift = ~v & 0x1F;
        break;
    case kCONVDP:
        destinationPitchShift = ~v & 0x1F;
        break;
    case kPSIZE:
        // Zero is ignored because __builtin_ctz(0) is undefined. A size of 8 gives align mask
        // 0xFFFFFFF8, shift 3 and value mask 0xFF.
        if (v & 0xFFFF)
        {
            static const uint32_t valueMasks[5] = {1, 3, 0xF, 0xFF, 0xFFFF};
            uint32_t size = v & 0xFFFF;
            pixelAlignMask = 0u - size;
            pixelShift = (uint32_t)__builtin_ctz(size);
            pixelValueMask = valueMasks[pixelShift < 4 ? pixelShift : 4];
        }
        break;
    case kDPYTAP:
        displayColumnOffset = (int)((v << 1) & 0x1FFE);
        break;
    default:
        break;
    }
    return 1;
}

void Tms34010Cpu::WriteDmaControl(uint16_t value)
{
    if (!dmaControlHandler)
        return;
    // A nonzero result from the handler means that the completion interrupt is to be raised now.
    // The pending bit has to be set before CheckInterrupts, which would otherwise not see it.
    if (dmaControlHandler(dmaControlContext, *this, value))
    {
        // The blitter's completion arrives on X1, the bit the interrupt entry also clears.
        IoRegisterWord(kINTPEND) |= kIntX1;
        CheckInterrupts();
    }
}

void Tms34010Cpu::WriteBoardControl(uint32_t value)
{
    uint16_t v = (uint16_t)value;
    // Each board family has its own latch: types 0 and 1 share the first, type 2 uses the second
    // and the rest the third. Comparing with the latch lets the code below act on changed bits
    // alone.
    int family = config.boardType <= 1 ? 0 : (config.boardType == 2 ? 1 : 2);
    uint16_t old = controlLatch[family];
    if (v == old)
        return;
    controlLatch[family] = v;
    if ((old ^ v) & 0x20)
        shadowWriteDisabled = (v & 0x20) ? 0 : 1;
    if (config.boardType <= 1)
    {
        // Bits 6 and 7 hold the CMOS page, so 0x80 selects page 2. On the other boards the image
        // ROM bank is bit 7 for type 2 and bits 8-9 for type 3.
        int page = (v >> 6) & 3;
        if (page != cmosPage)
            SelectCmosPage(page);
    }
    else if (config.boardType == 2 && ((old ^ v) & 0x80))
        SelectImageRomBank((v >> 7) & 1);
    else if (config.boardType == 3 && ((old ^ v) & 0x300))
        SelectImageRomBank((v >> 8) & 3);
}

void Tms34010Cpu::SelectImageRomBank(uint32_t bank)
{
    // imageRomBankPages holds four banks, and banks beyond the configured count were not filled
    // in, so such requests leave the current bank in place.
    if (!config.imageRomBanks || bank >= config.imageRomBanks || bank >= 4)
        return;
    uint32_t first = config.imageRomStart >> 19;
    for (uint32_t p = 0; p < 128 && first + p < kPageCount; ++p)
        pageTable[first + p] = imageRomBankPages[bank][p];
}

void Tms34010Cpu::SetInputPorts(uint32_t value, uint32_t highValue)
{
    // StoreBits is used because the write tables may drop writes to the input window. The extra
    // ports lie 32 bits above the first on board type 2 and 48 bits above on type 3.
    StoreBits(config.inputPortAddress, value, 32);
    if (config.boardType == 2)
        StoreBits(config.inputPortAddress + 32, highValue, 16);
    else if (config.boardType == 3)
        StoreBits(config.inputPortAddress + 48, highValue, 16);
}

void Tms34010Cpu::LoadCmos()
{
    // openBusPage is null until BuildMemoryMap has set up the pages, so there is no store to load
    // into yet.
    if (!openBusPage)
        return;
    uint8_t* store = HostByte(kCmosStore);
    if (cmosImage)
    {
        std::memcpy(store, cmosImage, kCmosBytes);
        std::memcpy(HostByte(kCmosWindow), store, kCmosWindowBytes);
    }
    else
    {
        // Without an image the present store is kept as a snapshot and becomes the image, so a
        // later call restores this state.
        std::memcpy(cmosSnapshot, store, kCmosBytes);
        cmosImage = cmosSnapshot;
    }
}

void Tms34010Cpu::SelectCmosPage(int page)
{
    if (!openBusPage)
        return;
    if (page < 0 || page > 3)
    {
        Warn(kWarnCmosPage, "TMS34010: CMOS page out of range 0-3 ignored");
        return;
    }
    uint8_t* store = HostByte(kCmosStore);
    uint8_t* window = HostByte(kCmosWindow);
    // The old page is written back before the window is overwritten, or the program's changes to
    // it would be lost. A cmosPage of -1 means that no page has been selected yet, so there is
    // nothing to save.
    if (cmosPage != -1)
        std::memcpy(store + cmosPage * kCmosWindowBytes, window, kCmosWindowBytes);
    cmosPage = page;
    std::memcpy(window, store + page * kCmosWindowBytes, kCmosWindowBytes);
}
