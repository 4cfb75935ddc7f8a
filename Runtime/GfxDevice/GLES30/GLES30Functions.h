#pragma once
// The ES 3.0 core entry points the ES 3.0 device needs beyond the shared ES 2.0 table. Filled for each
// context (a pointer of one context is not promised to another); tests put a recorder in front of it
// by making another table active.

#include <GLES3/gl3.h>

struct GLES30Functions
{
    void(GL_APIENTRY* BlitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                                       GLenum) = nullptr;
    void(GL_APIENTRY* InvalidateFramebuffer)(GLenum, GLsizei, const GLenum*) = nullptr;
    void(GL_APIENTRY* DrawBuffers)(GLsizei, const GLenum*) = nullptr;
    void(GL_APIENTRY* ReadBuffer)(GLenum) = nullptr;
    void(GL_APIENTRY* RenderbufferStorageMultisample)(GLenum, GLsizei, GLenum, GLsizei, GLsizei) = nullptr;
    void(GL_APIENTRY* GenVertexArrays)(GLsizei, GLuint*) = nullptr;
    void(GL_APIENTRY* DeleteVertexArrays)(GLsizei, const GLuint*) = nullptr;
    void(GL_APIENTRY* BindVertexArray)(GLuint) = nullptr;
};

// Resolves the rows for the current context and makes the loaded table active; also fills the rows of
// the shared optional table that are core in ES 3.0 (queries, program binaries, uniform blocks, buffer
// mapping, multisample storage). Answers the name of the first row of this table that could not be
// resolved, or null.
const char* LoadCoreEntryPointsGLES30();
const GLES30Functions& GL3();
// Makes `table` active and answers the one that was; null restores the loaded table.
const GLES30Functions* SetActiveGLES30Functions(const GLES30Functions* table);
const GLES30Functions& LoadedGLES30Functions();
