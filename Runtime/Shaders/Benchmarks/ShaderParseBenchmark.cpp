// Speed of the shader parse entry on two 100 KB texts: one with 50 compiled program strings
// (long string tokens) and one dense in render-state commands (many short tokens), against a
// plain loop that reads the same bytes and counts lines. Goal: the 100 KB text in at most 2 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "Runtime/Shaders/Lumacrest/ParseShader.h"
#include "Runtime/Shaders/Lumacrest/ParserShader.h"
#include "Runtime/Core/Shaders/ShaderErrors.h"

namespace
{
const size_t kTextSize = 100 * 1024;

std::string ProgramText()
{
    // Each program's share is 102400 / 50 = 2048 bytes; the 120 taken off leave room for the 112
    // bytes of block text around each program, which makes body 1928.
    const size_t programs = 50;
    std::string text = "Shader \"Bench/Programs\" {\nProperties { _MainTex (\"Base\", 2D) = \"white\" { } }\n"
                       "SubShader { Tags { \"Queue\"=\"Geometry\" }\nPass {\nProgram \"vp\" {\n";
    // Each program string takes its share of the 100 KB, as compiled shader text does.
    const size_t body = kTextSize / programs - 120;
    for (size_t i = 0; i < programs; ++i)
    {
        text += "SubProgram \"gles \" {\nKeywords { \"LIGHTMAP_OFF\" }\nBind \"vertex\" Vertex\n"
                "Matrix 0 [glstate_matrix_mvp]\n\"!!GLES\n";
        std::string line = "uniform highp vec4 _MainTex_ST; varying lowp vec4 xlv_COLOR; void main() {}\n";
        std::string program;
        // Stops before the text would reach body: 25 lines of 76 bytes make 1900, and a 26th would
        // give 1976.
        while (program.size() + line.size() < body)
            program += line;
        text += program + "\"\n}\n";
    }
    // Closes Program, Pass, SubShader and Shader, from the inside out.
    return text + "}\n}\n}\n}\n";
}

std::string StateText()
{
    std::string text = "Shader \"Bench/States\" {\nSubShader {\n";
    const std::string pass =
        "Pass { Name \"P\" Tags { \"LightMode\"=\"Always\" } Cull Back ZWrite On ZTest LEqual Blend SrcAlpha "
        "OneMinusSrcAlpha ColorMask RGB Lighting Off Fog { Mode Off }\n"
        "Material { Diffuse [_Color] Ambient (1, 1, 1, 1) } Offset -1, -1 AlphaTest Greater 0.5\n"
        "SetTexture [_MainTex] { combine texture * primary DOUBLE, texture }\n}\n";
    // Adds whole passes only, so no command is cut in half and the text still parses; it stops
    // within one pass of kTextSize.
    while (text.size() + pass.size() < kTextSize)
        text += pass;
    return text + "}\n}\n";
}

// Times the parse together with the freeing of its result. The error list is new in each round, so
// one round's messages cannot fail the next, and the delete inside the loop keeps memory from
// growing with the iteration count.
void Parse(benchmark::State& state, const std::string& text)
{
    for (auto _ : state)
    {
        Lumacrest::ShaderErrors errors;
        Lumacrest::ParserShader* shader = Lumacrest::ParseShader(text.data(), text.size(), 8, errors);
        if (!shader || errors.HasErrors())
        {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("the benchmark text did not parse");
            break;
        }
        delete shader;
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}

void CountLines(benchmark::State& state, const std::string& text)
{
    for (auto _ : state)
    {
        int lines = 1;
        const char* bytes = text.data();
        // Makes the compiler treat the bytes as unknown, and the call after the loop keeps the sum
        // alive; otherwise the count could be folded or dropped.
        benchmark::DoNotOptimize(bytes);
        for (size_t i = 0; i < text.size(); ++i)
            lines += bytes[i] == '\n';
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}

void BM_ParsePrograms(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles on an
    // iteration count; the text is built once, before the timed loop.
    static const std::string text = ProgramText();
    Parse(state, text);
}
void BM_CountLinesPrograms(benchmark::State& state)
{
    static const std::string text = ProgramText();
    CountLines(state, text);
}
void BM_ParseStates(benchmark::State& state)
{
    static const std::string text = StateText();
    Parse(state, text);
}
void BM_CountLinesStates(benchmark::State& state)
{
    static const std::string text = StateText();
    CountLines(state, text);
}
} // namespace

BENCHMARK(BM_CountLinesPrograms);
BENCHMARK(BM_ParsePrograms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountLinesStates);
BENCHMARK(BM_ParseStates)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
