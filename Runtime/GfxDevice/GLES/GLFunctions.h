#pragma once
// The one table of core GL ES entry points the device layer calls through. It is filled each time a
// context is created (LoadGLFunctions), because a pointer taken from one context is not promised to
// another; tests put a recorder in front of it by making another table active.

#include <GLES2/gl2.h>

struct GLFunctions
{
#define CORVA_GL_FUNCTION(member, result, parameters) result(GL_APIENTRY* member) parameters = nullptr;
#include "Runtime/GfxDevice/GLES/GLFunctionList.h"
#undef CORVA_GL_FUNCTION
};

// Resolves every row for the current context into the layer's own table and makes it active. Answers
// the name of the first row that could not be resolved, or null when all were.
const char* LoadGLFunctions();

// The table every GL call of the layer goes through.
const GLFunctions& GL();

// Makes `table` active (a recorder's) and answers the one that was; null restores the loaded table.
const GLFunctions* SetActiveGLFunctions(const GLFunctions* table);

// The loaded table itself, whatever is active: what a recorder forwards to.
const GLFunctions& LoadedGLFunctions();
