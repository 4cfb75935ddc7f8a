// arcade-run: drives an emulated arcade machine through its flat entry points, as a game
// session does, and writes its frames and played sounds.

#include <cstdio>
#include <cstring>

namespace
{
void PrintUsage(FILE* out)
{
    fprintf(out,
            "usage: arcade-run MACHINE [ROMDIR] --frames N --png OUTDIR\n"
            "\n"
            "Runs MACHINE (by its word, e.g. Ostrak) for N frames and writes each frame as a PNG\n"
            "file and the sounds played in it as text into OUTDIR.\n"
            "\n"
            "machines:\n"
            "  (none are built into this runner yet)\n");
}
} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0)
        {
            PrintUsage(stdout);
            return 0;
        }
    }
    if (argc < 2)
    {
        PrintUsage(stdout);
        return 0;
    }
    fprintf(stderr, "arcade-run: unknown machine '%s'\n\n", argv[1]);
    PrintUsage(stderr);
    return 2;
}
