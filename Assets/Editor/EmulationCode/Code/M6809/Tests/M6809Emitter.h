#pragma once

// A tiny emitter for hand-assembled 6809 test programs: bytes go into a ROM image at
// emulated addresses, with labels for jump targets, 16-bit addresses and 8-bit branch
// offsets resolved at the end. The instructions themselves are written as opcode bytes
// with the mnemonic beside them.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

class M6809Emitter
{
public:
    // The image holds emulated addresses [base, base + image.size()).
    M6809Emitter(std::vector<uint8_t>& image_, uint32_t base_) : image(image_), base(base_) {}

    void Org(uint16_t address) { here = address; }
    uint16_t Here() const { return here; }

    M6809Emitter& Bytes(std::initializer_list<uint8_t> bytes)
    {
        for (uint8_t b : bytes)
            Put(b);
        return *this;
    }
    M6809Emitter& Word(uint16_t value)
    {
        Put(uint8_t(value >> 8));
        Put(uint8_t(value));
        return *this;
    }
    void Label(const std::string& name)
    {
        if (!labels.emplace(name, here).second)
            throw std::logic_error("label defined twice: " + name);
    }
    // The 16-bit address of a label, high byte first.
    M6809Emitter& Address(const std::string& label)
    {
        fixups.push_back({here, label, false});
        return Word(0);
    }
    // An 8-bit branch offset to a label, from the address after the offset byte.
    M6809Emitter& Relative8(const std::string& label)
    {
        fixups.push_back({here, label, true});
        Put(0);
        return *this;
    }
    // Resolves every reference; throws on an unknown label or an offset out of range.
    void Finish()
    {
        for (const Fixup& f : fixups)
        {
            const auto it = labels.find(f.label);
            if (it == labels.end())
                throw std::logic_error("unknown label: " + f.label);
            if (f.relative)
            {
                const int offset = int(it->second) - int(f.at + 1);
                if (offset < -128 || offset > 127)
                    throw std::logic_error("branch out of range: " + f.label);
                At(f.at) = uint8_t(offset);
            }
            else
            {
                At(f.at) = uint8_t(it->second >> 8);
                At(uint16_t(f.at + 1)) = uint8_t(it->second);
            }
        }
    }
    uint16_t LabelAddress(const std::string& name) const { return labels.at(name); }

private:
    struct Fixup
    {
        uint16_t at;
        std::string label;
        bool relative;
    };
    uint8_t& At(uint16_t address)
    {
        if (address < base || address - base >= image.size())
            throw std::logic_error("address outside the image");
        return image[address - base];
    }
    void Put(uint8_t b)
    {
        At(here) = b;
        ++here;
    }

    std::vector<uint8_t>& image;
    uint32_t base;
    uint16_t here = 0;
    std::map<std::string, uint16_t> labels;
    std::vector<Fixup> fixups;
};
