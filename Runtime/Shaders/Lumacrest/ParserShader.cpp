/*
 * Deletes the parser records from the top down: a shader its subshaders, a subshader its passes.
 */
#include "Runtime/Shaders/Lumacrest/ParserShader.h"

#include "Runtime/Shaders/Lumacrest/ParserPass.h"

namespace Lumacrest
{
ParserSubShader::~ParserSubShader()
{
    for (ParserBasePass* pass : passes)
        delete pass;
}

ParserShader::~ParserShader()
{
    for (ParserSubShader* subShader : subShaders)
        delete subShader;
}
} // namespace Lumacrest
