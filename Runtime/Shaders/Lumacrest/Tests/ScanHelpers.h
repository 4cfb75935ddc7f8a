#pragma once
// Scans a text into readable token strings: kind names without "TOK_" and with their values
// ("BLENDFACTOR(5)", "NUMBER(-0.5)", "STRING(a b)"), single characters quoted ("'{'").

#include <string>
#include <vector>

#include "Runtime/Shaders/Lumacrest/LumacrestScanner.h"
#include "Runtime/Core/Shaders/ShaderErrors.h"

struct ScanResult
{
    std::vector<std::string> tokens;
    Lumacrest::ScannerState state;
    int line;
    Lumacrest::ShaderErrors errors;
};

ScanResult ScanAll(const std::string& text);
std::string DescribeToken(int kind);
