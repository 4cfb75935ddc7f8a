/*
 * Replays JSON test vectors on one long-lived core and counts how each case ends.
 * RunM68000VectorFile unzips and parses a file, takes the instruction family from the file name,
 * and asks ClassifyCase whether a case is skipped or has status bits masked. A case that runs is
 * loaded, executed for one instruction and compared strictly, then again with the masks if the
 * strict comparison found differences. The core and its image are shared by all cases, so each one
 * sets the full register state first and clears its memory cells afterwards.
 */
#include "Assets/Editor/EmulationCode/Code/M68000/Tests/M68000VectorHarness.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Assets/Editor/EmulationCode/Code/M68000/M68000Cpu.h"

namespace
{
using Json = nlohmann::json;

// 16 MB covers the full 24-bit address range, so an address masked with 0xFFFFFF always falls
// inside the image.
constexpr uint32_t kImageSize = 0x1000000;
constexpr size_t kFailuresKept = 8;

// Appends the unpacked text to out. zlib passes data without a gzip header through unchanged, so a
// plain JSON file is read as well.
bool ReadGzipFile(const std::string& path, std::string& out, std::string& error)
{
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        error = "cannot open " + path;
        return false;
    }
    char buffer[1 << 16];
    for (;;)
    {
        int n = gzread(file, buffer, sizeof(buffer));
        if (n < 0)
        {
            int code = 0;
            // The message is copied before gzclose, because zlib's error string belongs to the
            // open file.
            error = path + ": " + gzerror(file, &code);
            gzclose(file);
            return false;
        }
        if (n == 0)
            break;
        out.append(buffer, size_t(n));
    }
    gzclose(file);
    return true;
}

// What the harness does with a case: run it, skip it, or compare it with some bits masked.
struct Masks
{
    bool skip = false;
    uint16_t srIgnored = 0;  // status-register bits left out of the comparison
    uint32_t prefetchAhead = 4;  // how far the vector's final pc runs ahead of the next instruction
    const char* reason = nullptr;
};

// SR bits the chip does not implement: the core keeps every bit written to the status
// register, the chip reads them back as 0.
constexpr uint16_t kUnimplementedSrBits = 0x58E0;

enum Flag : uint16_t
{
    kC = 1,
    kV = 2,
    kZ = 4,
    kN = 8,
    kX = 16
};

// Turns "NEGX.b.json.gz" into "NEGX.b". A name without the suffix, or consisting of nothing else,
// comes back unchanged.
std::string StripSuffix(std::string name)
{
    const char* suffix = ".json.gz";
    if (name.size() > strlen(suffix) && name.compare(name.size() - strlen(suffix), std::string::npos, suffix) == 0)
        name.resize(name.size() - strlen(suffix));
    return name;
}

bool StartsWith(const std::string& s, const char* prefix)
{
    // Starting rfind at position 0 lets it match at the front only, so the rest of the string is
    // not searched.
    return s.rfind(prefix, 0) == 0;
}

// Matches the whole name, so it suits families without a size suffix. "NEGX.b" is not equal to
// "NEGX", which is why sized families go through StartsWith.
bool IsFamily(const std::string& family, const char* name)
{
    return family == name;
}

// Bits 5-3 of the opcode: 0x50D8 gives 3, the (An)+ mode.
int EaModeOf(uint16_t opcode)
{
    return (opcode >> 3) & 7;
}

// The one table of cases the core is not expected to match exactly. Skip rows leave the case
// unrun; mask rows leave the named status-register bits out of the comparison. Every row that
// applies to a case is used.
struct CaseRow
{
    // A plain function pointer, so the lambdas in the rows cannot capture anything; a rule can
    // depend on these three arguments alone.
    bool (*applies)(const std::string& family, uint16_t opcode, uint16_t finalSr);
    bool skip;
    uint16_t srIgnored;
    const char* reason;
};

// Skip rows come first, and the first that applies decides the reason. For ABCD and ADDX, bit 3 of
// the opcode marks the memory form: 0xC108 is skipped, 0xC101 runs.
const CaseRow kCaseRows[] = {
    {[](const std::string& f, uint16_t, uint16_t) {
         return IsFamily(f, "NBCD") || IsFamily(f, "SBCD") || IsFamily(f, "CHK") || StartsWith(f, "NEGX") ||
                StartsWith(f, "SUBX");
     },
     true, 0, "instruction not carried by the core (its word takes the illegal-instruction exception)"},
    {[](const std::string& f, uint16_t op, uint16_t) {
         return (IsFamily(f, "ABCD") || StartsWith(f, "ADDX")) && (op & 8) != 0;
     },
     true, 0, "memory form -(Ay),-(Ax) not carried by the core"},
    {[](const std::string& f, uint16_t op, uint16_t) {
         int mode = EaModeOf(op);
         return IsFamily(f, "Scc") && (mode == 3 || mode == 5 || mode == 7);
     },
     true, 0, "Scc with (An)+, d16(An), absolute or PC-relative operands not carried by the core"},
    {[](const std::string&, uint16_t, uint16_t) { return true; }, false, kUnimplementedSrBits,
     "the core keeps every status-register bit written; the chip reads its unimplemented bits as 0"},
    {[](const std::string& f, uint16_t, uint16_t) { return IsFamily(f, "ABCD"); }, false, kN | kV,
     "ABCD leaves N and V unchanged (undefined on the chip)"},
    {[](const std::string& f, uint16_t, uint16_t sr) {
         return (IsFamily(f, "DIVU") || IsFamily(f, "DIVS")) && (sr & kV) != 0;
     },
     false, kN | kZ, "a division overflow leaves N and Z unchanged"},
};

Masks ClassifyCase(const std::string& family, uint16_t opcode, uint16_t finalSr)
{
    Masks m;
    // A stopped chip does not prefetch: its final pc is the next instruction itself.
    if (family == "STOP")
        m.prefetchAhead = 0;
    for (const CaseRow& row : kCaseRows)
    {
        if (!row.applies(family, opcode, finalSr))
            continue;
        if (row.skip)
        {
            m.skip = true;
            m.reason = row.reason;
            return m;
        }
        // Masks add up. A DIVU case whose expected V is set ignores 0x58E0 from the general row
        // plus N and Z, together 0x58EC.
        m.srIgnored |= row.srIgnored;
    }
    return m;
}

class VectorCpu : public M68000Cpu
{
public:
    VectorCpu()
    {
        image.reset(new uint8_t[kImageSize]);
        std::memset(image.get(), 0, kImageSize);
        M68000MemoryMap map;
        map.fields[M68000MemoryMap::kAddressMask] = 0xFFFFFF;
        map.fields[M68000MemoryMap::kMemorySize] = kImageSize;
        map.fields[M68000MemoryMap::kRomLimit] = 0;  // everything writable
        Initialize(map, image.get());
    }
    std::unique_ptr<uint8_t[]> image;
};

// A missing key or a value of the wrong type throws a Json exception, which RunM68000VectorFile
// reports as a malformed case.
uint32_t U32(const Json& state, const char* key)
{
    return state.at(key).get<uint32_t>();
}

void LoadState(VectorCpu& cpu, const Json& s)
{
    static const char* const dataNames[8] = {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7"};
    static const char* const addrNames[7] = {"a0", "a1", "a2", "a3", "a4", "a5", "a6"};
    for (int i = 0; i < 8; ++i)
        cpu.registers[i] = U32(s, dataNames[i]);
    for (int i = 0; i < 7; ++i)
        cpu.registers[8 + i] = U32(s, addrNames[i]);
    uint16_t sr = uint16_t(U32(s, "sr"));
    cpu.usp = U32(s, "usp");
    cpu.ssp = U32(s, "ssp");
    // registers[15] holds the stack pointer of the current mode, so the S bit of the starting SR
    // picks which of the two it gets.
    cpu.registers[15] = (sr & M68000Cpu::kSupervisorBit) ? cpu.ssp : cpu.usp;
    cpu.sr = sr;
    cpu.LoadConditionCodes(uint8_t(sr));
    // The vector's pc is already two prefetched words past the opcode: 4100 means the instruction
    // is at 4096.
    cpu.pc = U32(s, "pc") - 4;
    // Interrupts and the stopped state are not part of a vector. They are reset here so that an
    // earlier case on the same core cannot affect this one.
    std::memset(cpu.pendingInterrupt, 0, sizeof(cpu.pendingInterrupt));
    cpu.stopped = 0;
    // Each cell is an address and one byte. The instruction is fetched from these cells; the
    // prefetch words are not written to the image.
    for (const Json& cell : s.at("ram"))
        cpu.image[cell.at(0).get<uint32_t>() & 0xFFFFFF] = uint8_t(cell.at(1).get<uint32_t>());
}

// Zeroes the listed cells instead of the whole 16 MB, which would be slow for every case. It
// relies on the lists naming the bytes a case touched.
void ClearRam(VectorCpu& cpu, const Json& s)
{
    for (const Json& cell : s.at("ram"))
        cpu.image[cell.at(0).get<uint32_t>() & 0xFFFFFF] = 0;
}

// Compares the core with the expected state; appends one line per difference.
void Compare(VectorCpu& cpu, const Json& f, const Masks& masks, bool strict, std::vector<std::string>& diffs)
{
    char line[160];
    auto check = [&](const char* what, uint32_t got, uint32_t want) {
        if (got != want)
        {
            snprintf(line, sizeof(line), "%s %08X want %08X", what, got, want);
            diffs.push_back(line);
        }
    };
    static const char* const names[15] = {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7",
                                          "a0", "a1", "a2", "a3", "a4", "a5", "a6"};
    for (int i = 0; i < 15; ++i)
        check(names[i], cpu.registers[i], U32(f, names[i]));
    uint16_t wantSr = uint16_t(U32(f, "sr"));
    bool supervisor = (wantSr & M68000Cpu::kSupervisorBit) != 0;
    // A7 is compared with the stack pointer of the expected mode, and the other pointer with its
    // own field. If the core ends in the wrong mode, the SR check shows it too, since the S bit is
    // never masked.
    check("a7", cpu.registers[15], supervisor ? U32(f, "ssp") : U32(f, "usp"));
    if (supervisor)
        check("usp", cpu.usp, U32(f, "usp"));
    else
        check("ssp", cpu.ssp, U32(f, "ssp"));
    // For the usual distance of 4, an expected pc of 4102 means the core must stand at 4098. Both
    // sides are cut to 24 bits, so a wrap around address 0 still compares equal.
    check("pc", cpu.pc & 0xFFFFFF, (U32(f, "pc") - masks.prefetchAhead) & 0xFFFFFF);
    // Strict mode drops the SR masks but keeps prefetchAhead, which describes the vector format
    // and not a difference in the core.
    uint16_t srIgnored = strict ? 0 : masks.srIgnored;
    uint16_t gotSr = cpu.BuildStatusRegister();
    check("sr", gotSr & ~srIgnored, wantSr & ~srIgnored);
    for (const Json& cell : f.at("ram"))
    {
        uint32_t address = cell.at(0).get<uint32_t>() & 0xFFFFFF;
        uint32_t want = cell.at(1).get<uint32_t>();
        if (cpu.image[address] != want)
        {
            snprintf(line, sizeof(line), "ram[%06X] %02X want %02X", address, cpu.image[address], want);
            diffs.push_back(line);
        }
    }
}

void RunCase(VectorCpu& cpu, const Json& initial)
{
    LoadState(cpu, initial);
    // One instruction: entered with the budget spent, Execute stops after the first one.
    cpu.cycles = -1;
    cpu.Execute();
}
}  // namespace

M68000VectorFileResult RunM68000VectorFile(const std::string& path)
{
    M68000VectorFileResult result;
    size_t slash = path.find_last_of('/');
    result.file = StripSuffix(slash == std::string::npos ? path : path.substr(slash + 1));
    std::string text;
    if (!ReadGzipFile(path, text, result.error))
        return result;
    // With exceptions turned off, bad JSON yields a discarded value, handled by the next check
    // together with valid JSON that is not an array.
    Json cases = Json::parse(text, nullptr, false);
    if (cases.is_discarded() || !cases.is_array())
    {
        result.error = path + ": not a JSON array of vectors";
        return result;
    }
    // Created on first use and never deleted. Since each call works on this one core, calls must
    // not overlap.
    static VectorCpu* cpu = new VectorCpu();  // 16 MB image reused across files
    std::string family = result.file;
    for (const Json& test : cases)
    {
        // This must come before test["initial"]: on a const Json, operator[] with a missing key is
        // undefined behaviour. An error here ends the file, and the counts gathered so far stay in
        // the result.
        if (!test.is_object() || !test.contains("initial") || !test.contains("final"))
        {
            result.error = path + ": a case lacks its initial or final state";
            return result;
        }
        const Json& initial = test["initial"];
        const Json& final = test["final"];
        try
        {
            // The opcode is the first prefetch word.
            uint16_t opcode = uint16_t(initial.at("prefetch").at(0).get<uint32_t>());
            Masks masks = ClassifyCase(family, opcode, uint16_t(final.at("sr").get<uint32_t>()));
            // Decided before anything is loaded, so a skipped case leaves the image untouched and
            // needs no clearing.
            if (masks.skip)
            {
                ++result.skipped;
                continue;
            }
            RunCase(*cpu, initial);
            std::vector<std::string> strict;
            Compare(*cpu, final, masks, true, strict);
            if (strict.empty())
                ++result.passed;
            else
            {
                std::vector<std::string> loose;
                // Reached after a strict mismatch. No differences left means the masks explain
                // them all; otherwise the line shows these remaining differences, without the
                // masked bits.
                Compare(*cpu, final, masks, false, loose);
                if (loose.empty())
                    ++result.masked;
                else
                {
                    ++result.failed;
                    // Limits the text, not the count: with 20 failing cases, failed is 20 and
                    // failures holds 8 lines.
                    if (result.failures.size() < kFailuresKept)
                    {
                        std::string line = test.value("name", std::string("?")) + ":";
                        for (const std::string& d : loose)
                            line += " " + d;
                        result.failures.push_back(line);
                    }
                }
            }
            // Both lists are needed, because the final one can name cells the instruction wrote
            // that the initial one lacks.
            ClearRam(*cpu, initial);
            ClearRam(*cpu, final);
        }
        catch (const Json::exception& e)
        {
            result.error = path + ": malformed case " + test.value("name", std::string("?")) + ": " + e.what();
            return result;
        }
    }
    return result;
}

std::string DescribeM68000VectorResult(const M68000VectorFileResult& result)
{
    std::ostringstream out;
    out << result.file << ": " << result.passed << " passed, " << result.masked << " masked, " << result.skipped
        << " skipped, " << result.failed << " failed";
    if (!result.error.empty())
        out << " (" << result.error << ")";
    return out.str();
}
