/*
 * Frees a parsed pass's programs; empty slots are null, which delete accepts.
 */
#include "Runtime/Shaders/Lumacrest/ParserPass.h"

namespace Lumacrest
{
ParserPass::~ParserPass()
{
    for (ParserProgram* program : programs)
        delete program;
}
} // namespace Lumacrest
