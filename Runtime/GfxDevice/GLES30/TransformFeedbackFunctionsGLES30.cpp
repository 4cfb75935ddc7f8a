/*
 * Keeps one process-wide table of GL function pointers, looked up by name on the first TF() call
 * and again on the first one after a reset. The reset only clears the flag, so the old pointers
 * stay in the table until TF() runs again. TF() returns a reference to that same table, so a
 * caller that kept it sees the new pointers after a reload.
 */
#include "Runtime/GfxDevice/GLES30/TransformFeedbackFunctionsGLES30.h"

#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"

namespace
{
TransformFeedbackFunctionsGLES30 g_Functions;
bool g_Loaded = false;

template <typename F>
void Resolve(F& row, const char* name)
{
    // F is deduced from the member passed in, so each address is cast to that member's own
    // signature.
    row = reinterpret_cast<F>(GetGLCoreProcAddress(name));
}
} // namespace

const TransformFeedbackFunctionsGLES30& TF()
{
    if (!g_Loaded)
    {
        Resolve(g_Functions.GenTransformFeedbacks, "glGenTransformFeedbacks");
        Resolve(g_Functions.DeleteTransformFeedbacks, "glDeleteTransformFeedbacks");
        Resolve(g_Functions.BindTransformFeedback, "glBindTransformFeedback");
        Resolve(g_Functions.BeginTransformFeedback, "glBeginTransformFeedback");
        Resolve(g_Functions.EndTransformFeedback, "glEndTransformFeedback");
        Resolve(g_Functions.TransformFeedbackVaryings, "glTransformFeedbackVaryings");
        Resolve(g_Functions.BindBufferBase, "glBindBufferBase");
        Resolve(g_Functions.GetUniformBlockIndex, "glGetUniformBlockIndex");
        Resolve(g_Functions.UniformBlockBinding, "glUniformBlockBinding");
        Resolve(g_Functions.VertexAttribIPointer, "glVertexAttribIPointer");
        Resolve(g_Functions.TexSubImage2D, "glTexSubImage2D");
        Resolve(g_Functions.Flush, "glFlush");
        Resolve(g_Functions.GetIntegeri_v, "glGetIntegeri_v");
        g_Loaded = true;
    }
    return g_Functions;
}

void ResetTransformFeedbackFunctions() { g_Loaded = false; }
