// corva-bundle SOURCE_FOLDER BUNDLE_FOLDER [ASSEMBLY.dll ...]: assembles the bundle the application
// starts from; the assemblies named after the folders (built ones) go into "Data/Managed" too.
#include <cstdio>
#include <string>
#include <vector>

#include "Tools/bundle-assemble/BundleAssembler.h"

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s SOURCE_FOLDER BUNDLE_FOLDER [ASSEMBLY.dll ...]\n",
                     argc > 0 ? argv[0] : "corva-bundle");
        return 2;
    }
    std::string error;
    if (!AssembleBundle(argv[1], argv[2], std::vector<std::string>(argv + 3, argv + argc), error))
    {
        std::fprintf(stderr, "corva-bundle: %s\n", error.c_str());
        return 1;
    }
    std::printf("Bundle assembled in %s\n", argv[2]);
    return 0;
}
