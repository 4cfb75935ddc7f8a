// Checks shader files the way the engine parses them: each file's error list in order, and with
// --tokens the token stream first (line, kind and value). Also how a fuzz finding is replayed.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Shaders/Lumacrest/LumacrestScanner.h"
#include "Runtime/Shaders/Lumacrest/ParseContext.h"
#include "Runtime/Shaders/Lumacrest/ParseShader.h"
#include "Runtime/Shaders/Lumacrest/ParserShader.h"
#include "Runtime/Core/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/Lumacrest/TokenNames.h"

using namespace Lumacrest;

namespace
{
// Returns 2 so that main can return the call directly; 1 is kept for a file that could not be read
// or parsed cleanly.
int Usage()
{
    fprintf(stderr, "usage: shader-check FILE... [--renderer 8|11] [--tokens]\n");
    return 2;
}

bool ReadFile(const char* path, std::string& text)
{
    // Binary mode keeps carriage returns and the byte count as they are on disk, so the scanner
    // gets the file's exact bytes.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::stringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    return true;
}

// A separate scan ahead of the parse. Its errors go to a local list that is dropped, since main
// prints those of ParseShader and they would otherwise appear twice.
void PrintTokens(const char* path, const std::string& text)
{
    ShaderErrors scanErrors;
    g_ParseContext.errors = &scanErrors;
    CreateTempStrings();
    BeginScanString(text.data(), text.size());
    // Kind 0 ends the stream. Each token is printed before its text is freed, because
    // DescribeToken reads the same TokenValue.
    for (int kind; (kind = ScanToken()) != 0;)
    {
        printf("%s:%d: %s\n", path, g_ParseLine, DescribeToken(kind, TokenValue).c_str());
        if (TokenHasText(kind))
            FreeTokenText(TokenValue.text);
    }
    EndScan();
    DestroyTempStrings();
    // The global context must not keep pointing at scanErrors, which dies on return.
    g_ParseContext.errors = nullptr;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<const char*> files;
    int renderer = 8;
    bool tokens = false;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--tokens") == 0)
            tokens = true;
        else if (strcmp(argv[i], "--renderer") == 0 && i + 1 < argc)
        {
            // Taking the value here keeps it out of the file list. A trailing --renderer with no
            // value fails the bounds test, falls to the dash branch and ends in usage.
            const char* value = argv[++i];
            if (strcmp(value, "8") != 0 && strcmp(value, "11") != 0)
                return Usage();
            renderer = atoi(value);
        }
        else if (argv[i][0] == '-')
            return Usage();
        else
            files.push_back(argv[i]);
    }
    if (files.empty())
        return Usage();

    int status = 0;
    // An unreadable or failing file sets status to 1 but the remaining files are still checked.
    for (const char* path : files)
    {
        std::string text;
        if (!ReadFile(path, text))
        {
            fprintf(stderr, "%s: cannot read the file\n", path);
            status = 1;
            continue;
        }
        if (tokens)
            PrintTokens(path, text);
        ShaderErrors errors;
        ParserShader* shader = ParseShader(text.data(), text.size(), renderer, errors);
        for (const ShaderError& error : errors.GetErrors())
            printf("%s:%d: %s: %s\n", path, error.line, error.warning ? "warning" : "error", error.message.c_str());
        if (errors.HasErrors() || !shader)
            status = 1;
        printf("%s: %s\n", path, shader ? (errors.HasErrors() ? "parsed with errors" : "ok") : "not parsed");
        delete shader;
    }
    return status;
}
