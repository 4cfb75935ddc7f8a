/*
 * Records GL calls as lines of text while still passing them on to the loaded functions.
 * Constructing a recorder fills a function table with thunks and makes it the active one; a thunk
 * finds the recorder through a global pointer, logs its name and arguments, then calls the loaded
 * function. String and integer queries can be answered from overrides instead, and the two program
 * binary entry points are wrapped in the extension rows. The destructor undoes this, so GL calls
 * through the thunks must stay within the recorder's lifetime.
 */
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"

#include <cstdio>
#include <sstream>
#include <type_traits>

namespace
{
GLCallRecorder* g_ActiveRecorder = nullptr;

// Pointers are logged as addresses, because streaming a char pointer would read the text behind
// it. Integers are widened so that byte-sized types print as numbers and not characters. Enums
// appear in decimal: GL_TEXTURE_2D, 0x0DE1, is logged as 3553.
template <typename T>
void AppendArgument(std::ostringstream& out, T value)
{
    if constexpr (std::is_pointer_v<T>)
        out << static_cast<const void*>(value);
    else if constexpr (std::is_floating_point_v<T>)
        out << value;
    else
        out << static_cast<long long>(value);
}

// The comma fold runs left to right, so arguments keep their order, as in glBindTexture(3553, 7).
// An empty pack leaves just the parentheses.
template <typename... A>
std::string FormatCall(const char* name, A... arguments)
{
    std::ostringstream out;
    out << name << '(';
    bool first = true;
    ((out << (first ? "" : ", "), AppendArgument(out, arguments), first = false), ...);
    out << ')';
    return out.str();
}

template <typename F>
struct Thunk;

template <typename R, typename... A>
struct Thunk<R(GL_APIENTRY*)(A...)>
{
    // Member and name are template arguments because a plain GL function pointer has no room for
    // state; every table entry thus gets its own function with the exact GL signature.
    template <R(GL_APIENTRY* GLFunctions::*Member)(A...), const char* Name>
    static R GL_APIENTRY Call(A... arguments)
    {
        GLCallRecorder* recorder = GLCallRecorder::Active();
        recorder->Record(FormatCall(Name, arguments...));
        // Goes to the loaded table, since calling through the active one would enter this thunk
        // again.
        return (LoadedGLFunctions().*Member)(arguments...);
    }
};

#define CORVA_GL_FUNCTION(member, result, parameters) constexpr char kName##member[] = "gl" #member;
#include "Runtime/GfxDevice/GLES/GLFunctionList.h"
#undef CORVA_GL_FUNCTION

const GLubyte* GL_APIENTRY RecordedGetString(GLenum name)
{
    GLCallRecorder* recorder = GLCallRecorder::Active();
    recorder->Record(FormatCall("glGetString", name));
    // The returned pointer refers to the override's own storage, so that entry must stay unchanged
    // while the caller uses it.
    if (const std::string* text = recorder->StringOverride(name))
        return reinterpret_cast<const GLubyte*>(text->c_str());
    return LoadedGLFunctions().GetString(name);
}

void GL_APIENTRY RecordedGetIntegerv(GLenum pname, GLint* data)
{
    GLCallRecorder* recorder = GLCallRecorder::Active();
    recorder->Record(FormatCall("glGetIntegerv", pname, data));
    if (const GLint* value = recorder->IntegerOverride(pname))
        *data = *value;
    else
        LoadedGLFunctions().GetIntegerv(pname, data);
}
void GL_APIENTRY RecordedGetProgramBinary(GLuint program, GLsizei size, GLsizei* length, GLenum* format, void* binary)
{
    GLCallRecorder* recorder = GLCallRecorder::Active();
    // Leaves out the pointer arguments, whose addresses vary between runs.
    recorder->Record(FormatCall("glGetProgramBinaryOES", program, size));
    using Function = void(GL_APIENTRY*)(GLuint, GLsizei, GLsizei*, GLenum*, void*);
    reinterpret_cast<Function>(recorder->LoadedRow(kGLGetProgramBinary))(program, size, length, format, binary);
}

void GL_APIENTRY RecordedProgramBinary(GLuint program, GLenum format, const void* binary, GLint length)
{
    GLCallRecorder* recorder = GLCallRecorder::Active();
    recorder->Record(FormatCall("glProgramBinaryOES", program, format, length));
    using Function = void(GL_APIENTRY*)(GLuint, GLenum, const void*, GLint);
    reinterpret_cast<Function>(recorder->LoadedRow(kGLProgramBinary))(program, format, binary, length);
}
} // namespace

GLCallRecorder::GLCallRecorder()
{
#define CORVA_GL_FUNCTION(member, result, parameters)                                                    \
    table.member = &Thunk<decltype(table.member)>::template Call<&GLFunctions::member, kName##member>;
#include "Runtime/GfxDevice/GLES/GLFunctionList.h"
#undef CORVA_GL_FUNCTION
    // Must follow the macro expansion, which has just filled these two entries with the generic
    // thunks that know nothing of overrides.
    table.GetString = &RecordedGetString;
    table.GetIntegerv = &RecordedGetIntegerv;
    g_ActiveRecorder = this;
    previous = SetActiveGLFunctions(&table);
    if (g_ActiveGLExtensionEntryPoints != nullptr)
    {
        GLProc* rows = g_ActiveGLExtensionEntryPoints->rows;
        loadedGetBinary = rows[kGLGetProgramBinary];
        loadedBinary = rows[kGLProgramBinary];
        // A null row stays null, so code that tests for the entry point still finds it absent.
        if (loadedGetBinary != nullptr)
            rows[kGLGetProgramBinary] = reinterpret_cast<GLProc>(&RecordedGetProgramBinary);
        if (loadedBinary != nullptr)
            rows[kGLProgramBinary] = reinterpret_cast<GLProc>(&RecordedProgramBinary);
    }
}

GLCallRecorder::~GLCallRecorder()
{
    if (g_ActiveGLExtensionEntryPoints != nullptr)
    {
        // Writes into the set that is active now, so it must be the same one the constructor
        // wrapped.
        g_ActiveGLExtensionEntryPoints->rows[kGLGetProgramBinary] = loadedGetBinary;
        g_ActiveGLExtensionEntryPoints->rows[kGLProgramBinary] = loadedBinary;
    }
    SetActiveGLFunctions(previous == &LoadedGLFunctions() ? nullptr : previous);
    g_ActiveRecorder = nullptr;
}

GLCallRecorder* GLCallRecorder::Active()
{
    return g_ActiveRecorder;
}

int GLCallRecorder::Count(const std::string& name) const
{
    int count = 0;
    // Including the parenthesis keeps glUniform1i from also counting glUniform1iv.
    for (const std::string& line : log)
        if (line.compare(0, name.size() + 1, name + "(") == 0)
            ++count;
    return count;
}

int GLCallRecorder::CountStartingWith(const std::string& prefix) const
{
    int count = 0;
    for (const std::string& line : log)
        count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

const std::string* GLCallRecorder::StringOverride(GLenum name) const
{
    auto found = strings.find(name);
    return found != strings.end() ? &found->second : nullptr;
}

const GLint* GLCallRecorder::IntegerOverride(GLenum pname) const
{
    auto found = integers.find(pname);
    return found != integers.end() ? &found->second : nullptr;
}
