#pragma once
// The ES 3.0 entry points of transform-feedback skinning, resolved for the current context on first
// use by the skinning code.

#include <GLES3/gl3.h>

struct TransformFeedbackFunctionsGLES30
{
    void(GL_APIENTRY* GenTransformFeedbacks)(GLsizei, GLuint*) = nullptr;
    void(GL_APIENTRY* DeleteTransformFeedbacks)(GLsizei, const GLuint*) = nullptr;
    void(GL_APIENTRY* BindTransformFeedback)(GLenum, GLuint) = nullptr;
    void(GL_APIENTRY* BeginTransformFeedback)(GLenum) = nullptr;
    void(GL_APIENTRY* EndTransformFeedback)() = nullptr;
    void(GL_APIENTRY* TransformFeedbackVaryings)(GLuint, GLsizei, const GLchar* const*, GLenum) = nullptr;
    void(GL_APIENTRY* BindBufferBase)(GLenum, GLuint, GLuint) = nullptr;
    GLuint(GL_APIENTRY* GetUniformBlockIndex)(GLuint, const GLchar*) = nullptr;
    void(GL_APIENTRY* UniformBlockBinding)(GLuint, GLuint, GLuint) = nullptr;
    void(GL_APIENTRY* VertexAttribIPointer)(GLuint, GLint, GLenum, GLsizei, const void*) = nullptr;
    void(GL_APIENTRY* TexSubImage2D)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum,
                                     const void*) = nullptr;
    void(GL_APIENTRY* Flush)() = nullptr;
    void(GL_APIENTRY* GetIntegeri_v)(GLenum, GLuint, GLint*) = nullptr;
};

// Resolves the rows on the first call after a context change (ResetTransformFeedbackFunctions).
const TransformFeedbackFunctionsGLES30& TF();
void ResetTransformFeedbackFunctions();
