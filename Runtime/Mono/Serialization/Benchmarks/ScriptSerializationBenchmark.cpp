// Script-field transfers of a 50-field script against a native class with the same 50 fields
// through the same write and read transfers, in the same run; and the cost of building a
// script's four command lists.
#include <benchmark/benchmark.h>

#include <string>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommands.h"
#include "Runtime/Mono/Serialization/Tests/ScriptSerializationTestSupport.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"
#include "Runtime/Mono/Serialization/ScriptFieldTransfer.h"

namespace
{
// The native counterpart of a script's vector field: three floats, transferred one by one in the
// order x, y, z.
struct BenchVector3
{
    float x, y, z;
    static const char* GetTypeString() { return "Vector3f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }
};

// Five groups of ten fields, each four ints, three floats, a string, a vector and a bool. Names,
// types and order have to follow the FiftyFields script, because main compares the bytes of both
// and refuses to run when they differ.
struct NativeFiftyFields
{
    SInt32 i0{};
    SInt32 i1{};
    SInt32 i2{};
    SInt32 i3{};
    float f0{};
    float f1{};
    float f2{};
    std::string s0{};
    BenchVector3 v0{};
    bool b0{};
    SInt32 i4{};
    SInt32 i5{};
    SInt32 i6{};
    SInt32 i7{};
    float f3{};
    float f4{};
    float f5{};
    std::string s1{};
    BenchVector3 v1{};
    bool b1{};
    SInt32 i8{};
    SInt32 i9{};
    SInt32 i10{};
    SInt32 i11{};
    float f6{};
    float f7{};
    float f8{};
    std::string s2{};
    BenchVector3 v2{};
    bool b2{};
    SInt32 i12{};
    SInt32 i13{};
    SInt32 i14{};
    SInt32 i15{};
    float f9{};
    float f10{};
    float f11{};
    std::string s3{};
    BenchVector3 v3{};
    bool b3{};
    SInt32 i16{};
    SInt32 i17{};
    SInt32 i18{};
    SInt32 i19{};
    float f12{};
    float f13{};
    float f14{};
    std::string s4{};
    BenchVector3 v4{};
    bool b4{};

    // One template serves both writing and reading, so the two cannot get out of step. The order
    // of the calls, not that of the members, decides the byte layout.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(i0, "i0");
        transfer.Transfer(i1, "i1");
        transfer.Transfer(i2, "i2");
        transfer.Transfer(i3, "i3");
        transfer.Transfer(f0, "f0");
        transfer.Transfer(f1, "f1");
        transfer.Transfer(f2, "f2");
        transfer.Transfer(s0, "s0");
        transfer.Transfer(v0, "v0");
        transfer.Transfer(b0, "b0");
        // The bool before this is smaller than the ints that open the next group, so the stream is
        // aligned after each bool. Leaving one Align out would shift everything behind it and
        // break the match with the script's bytes.
        transfer.Align();
        transfer.Transfer(i4, "i4");
        transfer.Transfer(i5, "i5");
        transfer.Transfer(i6, "i6");
        transfer.Transfer(i7, "i7");
        transfer.Transfer(f3, "f3");
        transfer.Transfer(f4, "f4");
        transfer.Transfer(f5, "f5");
        transfer.Transfer(s1, "s1");
        transfer.Transfer(v1, "v1");
        transfer.Transfer(b1, "b1");
        transfer.Align();
        transfer.Transfer(i8, "i8");
        transfer.Transfer(i9, "i9");
        transfer.Transfer(i10, "i10");
        transfer.Transfer(i11, "i11");
        transfer.Transfer(f6, "f6");
        transfer.Transfer(f7, "f7");
        transfer.Transfer(f8, "f8");
        transfer.Transfer(s2, "s2");
        transfer.Transfer(v2, "v2");
        transfer.Transfer(b2, "b2");
        transfer.Align();
        transfer.Transfer(i12, "i12");
        transfer.Transfer(i13, "i13");
        transfer.Transfer(i14, "i14");
        transfer.Transfer(i15, "i15");
        transfer.Transfer(f9, "f9");
        transfer.Transfer(f10, "f10");
        transfer.Transfer(f11, "f11");
        transfer.Transfer(s3, "s3");
        transfer.Transfer(v3, "v3");
        transfer.Transfer(b3, "b3");
        transfer.Align();
        transfer.Transfer(i16, "i16");
        transfer.Transfer(i17, "i17");
        transfer.Transfer(i18, "i18");
        transfer.Transfer(i19, "i19");
        transfer.Transfer(f12, "f12");
        transfer.Transfer(f13, "f13");
        transfer.Transfer(f14, "f14");
        transfer.Transfer(s4, "s4");
        transfer.Transfer(v4, "v4");
        transfer.Transfer(b4, "b4");
        transfer.Align();
    }

    // These values have to equal those that the script's own Fill method sets, or the check in
    // main fails. The ints change from 14 to 21 at i10, in the middle of the third group. Each
    // string has seven characters, the length that the string benchmarks further down use as well.
    void Fill()
    {
        i0 = 14;
        i1 = 14;
        i2 = 14;
        i3 = 14;
        f0 = 0.5f;
        f1 = 0.5f;
        f2 = 0.5f;
        s0 = "text s0";
        v0 = BenchVector3{1, 2, 3};
        b0 = true;
        i4 = 14;
        i5 = 14;
        i6 = 14;
        i7 = 14;
        f3 = 0.5f;
        f4 = 0.5f;
        f5 = 0.5f;
        s1 = "text s1";
        v1 = BenchVector3{1, 2, 3};
        b1 = true;
        i8 = 14;
        i9 = 14;
        i10 = 21;
        i11 = 21;
        f6 = 0.5f;
        f7 = 0.5f;
        f8 = 0.5f;
        s2 = "text s2";
        v2 = BenchVector3{1, 2, 3};
        b2 = true;
        i12 = 21;
        i13 = 21;
        i14 = 21;
        i15 = 21;
        f9 = 0.5f;
        f10 = 0.5f;
        f11 = 0.5f;
        s3 = "text s3";
        v3 = BenchVector3{1, 2, 3};
        b3 = true;
        i16 = 21;
        i17 = 21;
        i18 = 21;
        i19 = 21;
        f12 = 0.5f;
        f13 = 0.5f;
        f14 = 0.5f;
        s4 = "text s4";
        v4 = BenchVector3{1, 2, 3};
        b4 = true;
    }
};

// One instance shared by the script benchmarks and the check in main. The read benchmarks store
// into it, so its values depend on what ran before.
MonoBehaviour* g_Script = nullptr;

// Makes and fills the script on the first call. That call comes from main, after the host has
// started and before any benchmark runs, so the creation is never part of a measured time.
MonoBehaviour& Script()
{
    if (!g_Script)
    {
        g_Script = &ScriptSerializationTesting::MakeScriptBehaviour("FiftyFields");
        ScriptSerializationTesting::CallMethod(g_Script->GetInstance(), "Fill");
    }
    return *g_Script;
}

// Runs body once per iteration against a fresh writer and transfer. Setting these up and finishing
// the stream is timed too, but it is the same for native and script, so the difference between
// their results comes from body.
template <class Body>
void Write(benchmark::State& state, Body body)
{
    dynamic_array<UInt8> buffer;
    buffer.reserve(4096);
    for (auto _ : state)
    {
        // Emptied on each pass, so the buffer ends up holding the output of one transfer and not a
        // growing series.
        buffer.clear();
        MemoryCacheWriter writer(buffer);
        BinaryWriteTransfer transfer(0);
        transfer.GetStream().Init(writer);
        body(transfer);
        transfer.GetStream().Finish();
        benchmark::DoNotOptimize(buffer.data());
    }
    // The size after the last pass, hence the bytes of a single transfer and not a total over all
    // iterations.
    state.counters["bytes"] = (double)buffer.size();
}

// Reads the images in turn: with two images of different text every read changes every string.
template <class Body>
void Read(benchmark::State& state, const dynamic_array<UInt8>* images, size_t imageCount, Body body)
{
    // Steps through the images and wraps round: with one image the index stays 0, with two it goes
    // 0, 1, 0, 1. imageCount must be at least 1 and no more than the images given.
    size_t next = 0;
    for (auto _ : state)
    {
        const dynamic_array<UInt8>& bytes = images[next];
        next = next + 1 == imageCount ? 0 : next + 1;
        // The reader is given a non-const array, hence the cast. The same images serve every pass,
        // so this relies on reading leaving them unchanged.
        MemoryCacheReader reader(const_cast<dynamic_array<UInt8>&>(bytes));
        BinaryReadTransfer transfer(0);
        transfer.GetStream().Init(reader, 0, bytes.size());
        body(transfer);
        transfer.GetStream().End();
    }
}

// The filled values; with otherText the five strings differ from the filled ones, same length.
dynamic_array<UInt8> NativeBytes(bool otherText = false)
{
    NativeFiftyFields fields;
    fields.Fill();
    if (otherText)
    {
        // Only the first letter changes, "text s0" becoming "Text s0", so a read has new text to
        // store but no different length to deal with.
        for (std::string* text : {&fields.s0, &fields.s1, &fields.s2, &fields.s3, &fields.s4})
            (*text)[0] = 'T';
    }
    dynamic_array<UInt8> buffer;
    MemoryCacheWriter writer(buffer);
    BinaryWriteTransfer transfer(0);
    transfer.GetStream().Init(writer);
    fields.Transfer(transfer);
    transfer.GetStream().Finish();
    return buffer;
}

// The baseline for ScriptWrite. The fields are filled once, ahead of the timed loop.
void NativeWrite(benchmark::State& state)
{
    NativeFiftyFields fields;
    fields.Fill();
    Write(state, [&](BinaryWriteTransfer& transfer) { fields.Transfer(transfer); });
}

void ScriptWrite(benchmark::State& state)
{
    MonoBehaviour& script = Script();
    // Same harness as NativeWrite with only the body exchanged, so the gap between the two is the
    // cost of reaching the fields through the script's instance, class and cache instead of
    // through native members.
    Write(state, [&](BinaryWriteTransfer& transfer) {
        TransferScriptFields(transfer, script.GetInstance(), script.GetScriptClass(), script.GetScriptCache());
    });
}

void NativeReadImages(benchmark::State& state, size_t imageCount)
{
    // Both images are built before timing starts, even when imageCount is 1 and Read uses just the
    // first.
    const dynamic_array<UInt8> images[] = {NativeBytes(), NativeBytes(true)};
    // Starts with empty strings, so the first pass stores text in any case; with a single image
    // the later passes find the same text already there.
    NativeFiftyFields fields;
    Read(state, images, imageCount, [&](BinaryReadTransfer& transfer) { fields.Transfer(transfer); });
}

void ScriptReadImages(benchmark::State& state, size_t imageCount)
{
    // The reads go into the shared instance, which afterwards holds the values of the last image
    // read.
    MonoBehaviour& script = Script();
    // Both read the same bytes: the script's form equals the native class's.
    const dynamic_array<UInt8> images[] = {NativeBytes(), NativeBytes(true)};
    Read(state, images, imageCount, [&](BinaryReadTransfer& transfer) {
        TransferScriptFields(transfer, script.GetInstance(), script.GetScriptClass(), script.GetScriptCache());
    });
}

// The same image again and again: the fields already hold its text.
void NativeRead(benchmark::State& state)
{
    NativeReadImages(state, 1);
}

void ScriptRead(benchmark::State& state)
{
    ScriptReadImages(state, 1);
}

// Two images of different text in turn: every read stores five new strings.
void NativeReadChangedText(benchmark::State& state)
{
    NativeReadImages(state, 2);
}

void ScriptReadChangedText(benchmark::State& state)
{
    ScriptReadImages(state, 2);
}

// What a script read of changed text cannot avoid and the native read does not do: a new managed
// string for each of the five string fields.
void FiveManagedStrings(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Makes strings with room for 7 UTF-16 units and copies no text into them, so this
        // measures creation alone. The variants below add the cost of bringing in the characters.
        for (int i = 0; i < 5; ++i)
            benchmark::DoNotOptimize(mono_string_new_size(mono_domain_get(), 7));
    }
}

// The runtime's other public ways of making the same five 7-character ASCII strings, each from
// what a read has in hand: the UTF-8 bytes, their UTF-16 units, or NUL-terminated text.
const char kSevenASCII[] = "Text s0";

void FiveStringsNewLen(benchmark::State& state)
{
    for (auto _ : state)
    {
        // The byte length is passed in, so the runtime decodes UTF-8 but need not search for the
        // end of the text.
        for (int i = 0; i < 5; ++i)
            benchmark::DoNotOptimize(mono_string_new_len(mono_domain_get(), kSevenASCII, 7));
    }
}

void FiveStringsNewUTF16(benchmark::State& state)
{
    for (auto _ : state)
    {
        for (int i = 0; i < 5; ++i)
        {
            mono_unichar2 units[7];
            // Widening the bytes to UTF-16 units is inside the timed loop on purpose of
            // comparison: a read that holds UTF-8 bytes would have to do it for each string. The
            // cast to unsigned char keeps a byte of 128 or above from being sign-extended where
            // char is signed.
            for (int k = 0; k < 7; ++k)
                units[k] = (unsigned char)kSevenASCII[k];
            benchmark::DoNotOptimize(mono_string_new_utf16(mono_domain_get(), units, 7));
        }
    }
}

void FiveStringsNew(benchmark::State& state)
{
    for (auto _ : state)
    {
        // No length is passed, so the runtime also has to find the terminating NUL.
        for (int i = 0; i < 5; ++i)
            benchmark::DoNotOptimize(mono_string_new(mono_domain_get(), kSevenASCII));
    }
}

// The four lists of the class, as the first transfer of a script builds them.
void BuildCommandCache(benchmark::State& state)
{
    // The class and the common classes are looked up once, ahead of the loop, so only the building
    // of the lists is timed.
    const CommonScriptingClasses* common = GetScriptFieldCommonClasses();
    MonoClass* klass = ScriptSerializationTesting::ClassOf("FiftyFields");
    const ScriptFieldTransferKey keys[] = {kScriptFieldReadKey, kScriptFieldWriteKey, kScriptFieldTypeTreeKey,
                                           kScriptFieldRemapKey};
    // Declared outside the loop so that the last pass's total reaches the counter, and set to 0 on
    // each pass so that passes do not add up.
    size_t commands = 0;
    for (auto _ : state)
    {
        commands = 0;
        for (const ScriptFieldTransferKey& key : keys)
        {
            // The list lives for one key only, so allocating and releasing it is part of the
            // measured cost.
            ScriptFieldCommandList list(kMemTempAlloc);
            // A fresh context for each key, so nothing that one build leaves in it can reach the
            // next.
            ScriptFieldBuildContext context;
            context.klass = klass;
            context.common = common;
            context.key = key;
            BuildScriptFieldCommands(context, list, false);
            commands += list.size();
        }
        benchmark::DoNotOptimize(commands);
    }
    // The commands of all four lists together, for one pass.
    state.counters["commands"] = (double)commands;
}

// These macros only register the functions, during static initialisation before main. None of them
// runs until RunSpecifiedBenchmarks, when the runtime is up and the shared script exists.
BENCHMARK(NativeWrite);
BENCHMARK(ScriptWrite);
BENCHMARK(NativeRead);
BENCHMARK(ScriptRead);
BENCHMARK(NativeReadChangedText);
BENCHMARK(ScriptReadChangedText);
BENCHMARK(FiveManagedStrings);
BENCHMARK(FiveStringsNewLen);
BENCHMARK(FiveStringsNewUTF16);
BENCHMARK(FiveStringsNew);
BENCHMARK(BuildCommandCache)->Unit(benchmark::kMicrosecond);
} // namespace

// The order matters: the host starts first because the script needs the runtime, then the byte
// check runs, then the benchmarks. The exit code is 1 when the host does not start or the bytes
// differ.
int main(int argc, char** argv)
{
    if (!MonoTesting::StartHost())
        return 1;
    // The script's bytes must be the native class's, or the comparison means nothing.
    {
        dynamic_array<UInt8> native = NativeBytes();
        const std::vector<UInt8> script = ScriptSerializationTesting::WriteScriptFields(Script());
        // The sizes are compared first because std::equal walks the native bytes for as long as
        // the script's last, and would run past the end of a shorter native buffer.
        if (script.size() != native.size() || !std::equal(script.begin(), script.end(), native.begin()))
        {
            std::fprintf(stderr, "the script's bytes differ from the native class's\n");
            return 1;
        }
    }
    // Takes the library's own options, such as --benchmark_filter, from the command line, so it
    // has to come before the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
