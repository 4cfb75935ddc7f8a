// Texts of the result codes, which the engine logs after its own message prefixes.
#include <array>
#include <cstdio>

#include "Platform/Audio/AudioKit.h"

namespace AudioKit
{
namespace
{
// Codes 0 to 95 have an entry. Every RESULT_ constant used as an index below has to stay under
// this size, since std::array's operator[] does no bounds check.
constexpr int kResultTexts = 96;

struct ResultTexts
{
    // Each slot first gets a numbered text, so slot 7 starts as "Audio kit error 7.", and the
    // assignments after the loop replace it where a code has wording of its own. A code left out
    // there still yields a usable string.
    ResultTexts()
    {
        for (int i = 0; i < kResultTexts; ++i)
        {
            std::snprintf(generic[i].data(), generic[i].size(), "Audio kit error %d.", i);
            texts[i] = generic[i].data();
        }
        texts[RESULT_OK] = "No errors.";
        texts[RESULT_CHANNEL_ALLOC] = "No channel was free and none could be taken for this play.";
        texts[RESULT_FILE_NOTFOUND] = "The sound's file was not found.";
        texts[RESULT_FORMAT] = "The sound's bytes could not be opened or decoded.";
        texts[RESULT_FILE_COULDNOTSEEK] = "A seek in the sound's bytes failed.";
        texts[RESULT_FILE_EOF] = "The end of the sound's bytes was reached.";
        texts[RESULT_UNSUPPORTED_FORMAT] = "This sound type is not decoded by this build.";
        texts[RESULT_INITIALIZED] = "The call needs a system that is not initialised yet.";
        texts[RESULT_INVALID_HANDLE] = "The handle is not valid: its object ended, was stopped, stolen or released.";
        // The engine's logs and tests rely on this text, trailing space included.
        texts[RESULT_INVALID_PARAM] = "An invalid parameter was passed to this function. ";
        texts[RESULT_MEMORY] = "Not enough memory.";
        texts[RESULT_NOT_READY] = "The sound's bytes are not there yet.";
        texts[RESULT_UNINITIALIZED] = "The call needs an initialised system.";
        texts[RESULT_OUTPUT_INIT] = "The output could not be started.";
    }
    // texts points into these buffers, so a copied table would still refer to the original's. The
    // longest text, "Audio kit error 95.", needs 20 bytes with its terminator.
    std::array<std::array<char, 32>, kResultTexts> generic{};
    std::array<const char*, kResultTexts> texts{};
};
} // namespace

const char* ErrorString(int result)
{
    // Built on the first call and only read afterwards, so the returned pointers stay valid until
    // the program's static objects are destroyed.
    static const ResultTexts table;
    if (result < 0 || result >= kResultTexts)
        return "Unknown error.";
    return table.texts[result];
}
} // namespace AudioKit
