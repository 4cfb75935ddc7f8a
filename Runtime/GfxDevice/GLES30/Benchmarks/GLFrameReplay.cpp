/*
 * Records one frame of GL calls and issues them again on demand. BeginRecording puts thunks in
 * place of the active function tables and extension rows; a thunk forwards its call to the loaded
 * entry point and, where the call can be repeated, appends a closure to the recorder's list, which
 * Replay runs in order. Memory that a call points at is copied into its closure, because the
 * caller may reuse it before the replay. Objects generated within the frame get second names
 * during the replay, and later binds look those up. A call that cannot be repeated is still
 * forwarded but marks the recording as refused, which EndRecording reports once the tables are
 * back. The thunks find their recorder through one file-wide pointer, so a single recording can
 * run at a time.
 */
#include "Runtime/GfxDevice/GLES30/Benchmarks/GLFrameReplay.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES30/GLES30Functions.h"

namespace
{
// The recorder the installed thunks write to. GL entry points carry no context argument, so the
// thunks can only find it here. Install sets it before any table is switched and Restore clears it
// after all are back, since the thunks use it without a null check.
GLFrameReplay* g_Active = nullptr;
// Its address is handed to SetActiveGLFunctions, so the table has static storage and not a place
// on Install's stack.
GLFunctions g_CoreTable;
GLES30Functions g_Es3Table;
// What was active before Install, kept so that Restore can put it back.
const GLFunctions* g_PreviousCore = nullptr;
const GLES30Functions* g_PreviousEs3 = nullptr;
// Tells Restore whether the ES 3.0 table was switched at all; on a context without one it has
// nothing to put back.
bool g_Es3Installed = false;
// The extension rows as they were before Install wrote thunks over them. The thunks call through
// this copy; reading the live rows would lead a thunk back to itself.
GLProc g_LoadedRows[kGLExtensionEntryCount] = {};

// A name shorter than the prefix fails at its terminator, so "Ge" does not start with "Gen".
bool StartsWith(const char* name, const char* prefix)
{
    return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

// Calls that make, build or delete GL objects other than those a replay makes its own of (textures,
// buffers, framebuffers, renderbuffers and vertex arrays have thunks of their own): shaders and
// programs made within a frame have no replay.
bool MakesObjects(const char* name)
{
    // The names are table members, without the "gl" in front. One prefix can take in several
    // calls: "Create" matches both CreateShader and CreateProgram.
    for (const char* prefix : {"Gen", "Delete", "Create", "Compile", "Link", "Attach", "ShaderSource", "BindAttribLocation"})
        if (StartsWith(name, prefix))
            return true;
    return false;
}

// Calls that only answer: forwarded, never repeated.
bool OnlyAnswers(const char* name)
{
    // These calls hand results back through pointers or return values, which Row would otherwise
    // refuse. Testing for them first lets a frame that merely asks something still be recorded.
    return StartsWith(name, "Get") || StartsWith(name, "Is") || std::strcmp(name, "CheckFramebufferStatus") == 0 ||
           std::strcmp(name, "ReadPixels") == 0;
}

// A row of a table: forwarded to the loaded entry point; a call of values only that changes what
// is drawn is kept to be issued again as it was.
template <typename Table, const Table& (*Loaded)(), typename F>
struct Row;

// Takes the function pointer type apart into its result and argument types, so that one Call body
// serves every signature. Loaded is passed as a function, so the table is fetched when a call is
// made and not when the template is instantiated.
template <typename Table, const Table& (*Loaded)(), typename R, typename... A>
struct Row<Table, Loaded, R(GL_APIENTRY*)(A...)>
{
    // Member and Name are template arguments because the thunk has to be a plain function pointer
    // of the exact GL signature, with nowhere to keep data. Each row therefore gets a function of
    // its own.
    template <R(GL_APIENTRY* Table::*Member)(A...), const char* Name>
    static R GL_APIENTRY Call(A... arguments)
    {
        // Taken from the loaded table, not the active one, which holds this very thunk while
        // recording. The closure keeps the pointer, so it also works after the tables are
        // restored.
        const auto loaded = Loaded().*Member;
        GLFrameReplay* replay = GLFrameReplay::Active();
        // Queries and debug markers change nothing a replay must repeat: they are only forwarded.
        if (MakesObjects(Name))
            replay->Refuse(Name);
        else if (!OnlyAnswers(Name))
        {
            // The closure outlives the call: a pointer argument might no longer be valid at
            // replay, and a result would have nobody to go to. Viewport(0, 0, 640, 480) is kept
            // with its four values; a row that takes a pointer and has no thunk of its own refuses
            // the recording.
            if constexpr (std::is_void_v<R> && !(std::is_pointer_v<A> || ...))
                replay->Add([loaded, arguments...] { loaded(arguments...); });
            else
                replay->Refuse(Name);
        }
        // A refused call is forwarded too, so the frame being recorded still draws as it would
        // without the recorder.
        return loaded(arguments...);
    }
};

template <typename F>
using Core = Row<GLFunctions, &LoadedGLFunctions, F>;
template <typename F>
using Es3 = Row<GLES30Functions, &LoadedGLES30Functions, F>;

// A string literal cannot be a template argument, but an array with static storage can. Including
// the function list under this macro makes one such array for each row.
#define CORVA_GL_FUNCTION(member, result, parameters) constexpr char kName##member[] = #member;
#include "Runtime/GfxDevice/GLES/GLFunctionList.h"
#undef CORVA_GL_FUNCTION
// The ES 3.0 rows that go through the general thunk have their names written out here; a further
// one needs its own array.
constexpr char kNameBlitFramebuffer[] = "BlitFramebuffer";
constexpr char kNameReadBuffer[] = "ReadBuffer";
constexpr char kNameRenderbufferStorageMultisample[] = "RenderbufferStorageMultisample";

// Null gives an empty vector whatever the count, so callers need not test the pointer first. With
// a count of 0 the pointer is never read, which the callers rely on when it is really a buffer
// offset.
template <typename T>
std::vector<T> Copied(const T* values, size_t count)
{
    return values != nullptr ? std::vector<T>(values, values + count) : std::vector<T>();
}

// The bytes a call's pixels span: rows of width x bytes a pixel, each but the last padded to the
// unpack alignment; 0 for a format the replay does not know.
size_t PixelBytes(GLenum format, GLenum type, GLsizei width, GLsizei height, int alignment)
{
    int components = 0;
    switch (format)
    {
    case GL_RGBA: case GL_RGBA_INTEGER: components = 4; break;
    case GL_RGB: case GL_RGB_INTEGER: components = 3; break;
    case GL_LUMINANCE_ALPHA: case GL_RG: case GL_RG_INTEGER: components = 2; break;
    case GL_ALPHA: case GL_LUMINANCE: case GL_RED: case GL_RED_INTEGER: case GL_DEPTH_COMPONENT: components = 1; break;
    // An unknown format or type gives 0, on which the texture thunks refuse the frame when the
    // pixels come from client memory.
    default: return 0;
    }
    int bytes = 0;
    switch (type)
    {
    case GL_UNSIGNED_BYTE: case GL_BYTE: bytes = components; break;
    // A packed type holds the whole pixel in one value, so its size is not multiplied by the
    // number of components.
    case GL_UNSIGNED_SHORT_5_6_5: case GL_UNSIGNED_SHORT_4_4_4_4: case GL_UNSIGNED_SHORT_5_5_5_1: bytes = 2; break;
    case GL_UNSIGNED_SHORT: case GL_SHORT: case GL_HALF_FLOAT: bytes = 2 * components; break;
    case GL_FLOAT: case GL_UNSIGNED_INT: case GL_INT: bytes = 4 * components; break;
    case GL_UNSIGNED_INT_24_8: case GL_UNSIGNED_INT_2_10_10_10_REV: bytes = 4; break;
    default: return 0;
    }
    // Negative sizes must stop here, since the conversion to size_t below would turn them into
    // huge counts.
    if (width <= 0 || height <= 0)
        return 0;
    // Widened before multiplying, so that a large image does not overflow int.
    const size_t row = size_t(width) * size_t(bytes);
    const size_t a = size_t(alignment > 0 ? alignment : 1);
    // Rounds the row up to a multiple of the alignment. Five GL_RGB pixels of GL_UNSIGNED_BYTE
    // make a row of 15 bytes, padded to 16 at alignment 4.
    const size_t padded = (row + a - 1) / a * a;
    // The last row counts without its padding, because the caller's memory may end right after its
    // last pixel. Two rows of the 15-byte example span 16 + 15 = 31 bytes.
    return padded * size_t(height - 1) + row;
}

// Asks the driver for the binding as it stands now, through the loaded table so that the query
// does not pass through a thunk. A query that fails writes nothing, which leaves 0.
GLint Bound(GLenum binding)
{
    GLint name = 0;
    LoadedGLFunctions().GetIntegerv(binding, &name);
    return name;
}

// The binding query of a buffer target.
GLenum BindingOf(GLenum target)
{
    // The map and unmap thunks pair their calls by target and bound buffer, and this mapping is
    // how they learn the second.
    switch (target)
    {
    case GL_ARRAY_BUFFER: return GL_ARRAY_BUFFER_BINDING;
    case GL_ELEMENT_ARRAY_BUFFER: return GL_ELEMENT_ARRAY_BUFFER_BINDING;
    case GL_UNIFORM_BUFFER: return GL_UNIFORM_BUFFER_BINDING;
    case GL_COPY_READ_BUFFER: return GL_COPY_READ_BUFFER_BINDING;
    case GL_COPY_WRITE_BUFFER: return GL_COPY_WRITE_BUFFER_BINDING;
    case GL_PIXEL_PACK_BUFFER: return GL_PIXEL_PACK_BUFFER_BINDING;
    case GL_PIXEL_UNPACK_BUFFER: return GL_PIXEL_UNPACK_BUFFER_BINDING;
    case GL_TRANSFORM_FEEDBACK_BUFFER: return GL_TRANSFORM_FEEDBACK_BUFFER_BINDING;
    default: return 0;
    }
}

// The core rows whose pointers point at what the call reads: the bytes are copied.
void GL_APIENTRY RecordBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
{
    const auto loaded = LoadedGLFunctions().BufferData;
    // A negative size copies nothing but is still passed on as it is, so the driver judges it in
    // both the frame and the replay.
    auto bytes = Copied(static_cast<const uint8_t*>(data), data != nullptr && size > 0 ? size_t(size) : 0);
    // Null asks for storage without contents. The copy is empty in that case, so the flag is what
    // lets the replay pass null again.
    const bool none = data == nullptr;
    // The closure owns the bytes, so they last as long as the recorded call does.
    GLFrameReplay::Active()->Add([loaded, target, size, bytes = std::move(bytes), none, usage] {
        loaded(target, size, none ? nullptr : bytes.data(), usage);
    });
    loaded(target, size, data, usage);
}

void GL_APIENTRY RecordBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
{
    // Only the bytes of the updated range are copied; the offset is replayed against whatever
    // buffer the recorded binds have made current by then.
    const auto loaded = LoadedGLFunctions().BufferSubData;
    auto bytes = Copied(static_cast<const uint8_t*>(data), data != nullptr && size > 0 ? size_t(size) : 0);
    GLFrameReplay::Active()->Add([loaded, target, offset, size, bytes = std::move(bytes)] {
        loaded(target, offset, size, bytes.data());
    });
    loaded(target, offset, size, data);
}

// Components is the number of values in one array element: Uniform3fv with a count of 4 copies 12
// floats. T covers the float and the integer rows alike.
template <typename T, void(GL_APIENTRY* GLFunctions::*Member)(GLint, GLsizei, const T*), int Components>
void GL_APIENTRY RecordUniformArray(GLint location, GLsizei count, const T* values)
{
    const auto loaded = LoadedGLFunctions().*Member;
    auto copy = Copied(values, count > 0 ? size_t(count) * Components : 0);
    GLFrameReplay::Active()->Add([loaded, location, count, copy = std::move(copy)] { loaded(location, count, copy.data()); });
    loaded(location, count, values);
}

// Components counts a whole matrix here, so UniformMatrix4fv with a count of 2 copies 32 floats.
template <void(GL_APIENTRY* GLFunctions::*Member)(GLint, GLsizei, GLboolean, const GLfloat*), int Components>
void GL_APIENTRY RecordUniformMatrix(GLint location, GLsizei count, GLboolean transpose, const GLfloat* values)
{
    const auto loaded = LoadedGLFunctions().*Member;
    auto copy = Copied(values, count > 0 ? size_t(count) * Components : 0);
    GLFrameReplay::Active()->Add(
        [loaded, location, count, transpose, copy = std::move(copy)] { loaded(location, count, transpose, copy.data()); });
    loaded(location, count, transpose, values);
}

// The call takes values only, but needs its own thunk because later uploads depend on it: their
// size is reckoned from the alignment noted here.
void GL_APIENTRY RecordPixelStorei(GLenum pname, GLint param)
{
    const auto loaded = LoadedGLFunctions().PixelStorei;
    GLFrameReplay* replay = GLFrameReplay::Active();
    // The alignment is noted while recording, since that is when pixels are copied. The other
    // unpack parameters change which bytes an upload reads in ways PixelBytes does not follow, so
    // a value other than 0 refuses the frame; setting one to 0 is recorded like any other call.
    if (pname == GL_UNPACK_ALIGNMENT)
        replay->NoteUnpackAlignment(param);
    else if (param != 0 && (pname == GL_UNPACK_ROW_LENGTH || pname == GL_UNPACK_SKIP_ROWS ||
                            pname == GL_UNPACK_SKIP_PIXELS || pname == GL_UNPACK_IMAGE_HEIGHT))
        replay->Refuse("PixelStorei (an unpack layout whose extent the replay does not reckon)");
    replay->Add([loaded, pname, param] { loaded(pname, param); });
    loaded(pname, param);
}

// Pixels from client memory: copied when no unpack buffer is bound (then the pointer is an offset).
bool PixelsFromClient(const void* pixels)
{
    // Null means storage without pixels and needs no query. The binding has to be read at the time
    // of the upload, since the same pointer value means an address or an offset depending on it.
    return pixels != nullptr && Bound(GL_PIXEL_UNPACK_BUFFER_BINDING) == 0;
}

void GL_APIENTRY RecordTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                                  GLint border, GLenum format, GLenum type, const void* pixels)
{
    const auto loaded = LoadedGLFunctions().TexImage2D;
    GLFrameReplay* replay = GLFrameReplay::Active();
    const bool client = PixelsFromClient(pixels);
    // Uses the alignment in force at this call; a PixelStorei later in the frame must not affect
    // the size of this copy.
    const size_t size = client ? PixelBytes(format, type, width, height, replay->UnpackAlignment()) : 0;
    // Without a size there is nothing to copy, and the replay would hand the driver an empty
    // vector to read from.
    if (client && size == 0)
        replay->Refuse("TexImage2D (a pixel format the replay does not reckon)");
    // When the pointer is an offset or null, size is 0 and Copied does not read through it.
    auto bytes = Copied(static_cast<const uint8_t*>(pixels), size);
    // The replay passes its own copy for client pixels. Otherwise the original value goes through
    // unchanged, be it null or an offset into the unpack buffer bound at that point of the replay.
    replay->Add([=, bytes = std::move(bytes)] {
        loaded(target, level, internalformat, width, height, border, format, type, client ? bytes.data() : pixels);
    });
    loaded(target, level, internalformat, width, height, border, format, type, pixels);
}

void GL_APIENTRY RecordTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                                     GLenum format, GLenum type, const void* pixels)
{
    const auto loaded = LoadedGLFunctions().TexSubImage2D;
    GLFrameReplay* replay = GLFrameReplay::Active();
    const bool client = PixelsFromClient(pixels);
    // The size covers the updated rectangle, not the whole level: 4 by 4 pixels of GL_RGBA bytes
    // are 64 bytes however large the texture is.
    const size_t size = client ? PixelBytes(format, type, width, height, replay->UnpackAlignment()) : 0;
    if (client && size == 0)
        replay->Refuse("TexSubImage2D (a pixel format the replay does not reckon)");
    auto bytes = Copied(static_cast<const uint8_t*>(pixels), size);
    replay->Add([=, bytes = std::move(bytes)] {
        loaded(target, level, x, y, width, height, format, type, client ? bytes.data() : pixels);
    });
    loaded(target, level, x, y, width, height, format, type, pixels);
}

void GL_APIENTRY RecordCompressedTexImage2D(GLenum target, GLint level, GLenum internalformat, GLsizei width,
                                            GLsizei height, GLint border, GLsizei imageSize, const void* data)
{
    const auto loaded = LoadedGLFunctions().CompressedTexImage2D;
    const bool client = PixelsFromClient(data);
    // A compressed upload states its extent in imageSize, so no format has to be known and none is
    // refused.
    auto bytes = Copied(static_cast<const uint8_t*>(data), client && imageSize > 0 ? size_t(imageSize) : 0);
    GLFrameReplay::Active()->Add([=, bytes = std::move(bytes)] {
        loaded(target, level, internalformat, width, height, border, imageSize, client ? bytes.data() : data);
    });
    loaded(target, level, internalformat, width, height, border, imageSize, data);
}

void GL_APIENTRY RecordCompressedTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width,
                                               GLsizei height, GLenum format, GLsizei imageSize, const void* data)
{
    const auto loaded = LoadedGLFunctions().CompressedTexSubImage2D;
    const bool client = PixelsFromClient(data);
    // As with a full compressed upload, an offset into a bound unpack buffer copies nothing and is
    // replayed by value.
    auto bytes = Copied(static_cast<const uint8_t*>(data), client && imageSize > 0 ? size_t(imageSize) : 0);
    GLFrameReplay::Active()->Add([=, bytes = std::move(bytes)] {
        loaded(target, level, x, y, width, height, format, imageSize, client ? bytes.data() : data);
    });
    loaded(target, level, x, y, width, height, format, imageSize, data);
}

// An attribute read from a buffer takes an offset for its pointer. One read from client memory has
// no extent the call says: the draws that read it say it, and each copies what it reads.
void GL_APIENTRY RecordVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                           const void* pointer)
{
    const auto loaded = LoadedGLFunctions().VertexAttribPointer;
    // The driver reads nothing through the pointer until a draw, so it is kept by value. Where it
    // is client memory, CopyClientAttributes later adds a second pointer call, just ahead of the
    // draw, that leads to a copy.
    GLFrameReplay::Active()->Add([=] { loaded(index, size, type, normalized, stride, pointer); });
    loaded(index, size, type, normalized, stride, pointer);
}

// The bytes of one component. A type not listed gives 0, on which CopyClientAttributes refuses the
// frame.
size_t AttributeTypeBytes(GLenum type)
{
    switch (type)
    {
    case GL_BYTE: case GL_UNSIGNED_BYTE: return 1;
    case GL_SHORT: case GL_UNSIGNED_SHORT: case GL_HALF_FLOAT: return 2;
    case GL_FIXED: case GL_FLOAT: case GL_INT: case GL_UNSIGNED_INT: case GL_INT_2_10_10_10_REV:
    case GL_UNSIGNED_INT_2_10_10_10_REV: return 4;
    default: return 0;
    }
}

// Before a draw reading vertices 0 to `lastVertex`: each enabled attribute that reads client memory
// is given again, before the draw, pointing at a copy of what the draw reads.
void CopyClientAttributes(GLFrameReplay& replay, size_t lastVertex)
{
    // The limit is fixed for a context, so it is asked for once and kept; while it is still 0 the
    // next call asks again.
    static GLint attributes = 0;
    if (attributes == 0)
        LoadedGLFunctions().GetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    // Loaded entry points, since the closures below run during the replay and must not record
    // anything themselves.
    const auto pointerCall = LoadedGLFunctions().VertexAttribPointer;
    const auto bindCall = LoadedGLFunctions().BindBuffer;
    const GLuint arrayBuffer = GLuint(Bound(GL_ARRAY_BUFFER_BINDING));
    for (GLint i = 0; i < attributes && i < 32; ++i)
    {
        GLint enabled = 0, buffer = 0, size = 0, type = 0, normalized = 0, stride = 0;
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        if (enabled == 0)
            continue;
        // The buffer the attribute took when its pointer was set, which may differ from what
        // GL_ARRAY_BUFFER has bound now. Only 0 means client memory.
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        if (buffer != 0)
            continue;
        void* pointer = nullptr;
        glGetVertexAttribPointerv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalized);
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        // A size of 3 with GL_FLOAT makes an element of 12 bytes.
        const size_t element = size_t(size > 0 ? size : 0) * AttributeTypeBytes(GLenum(type));
        if (pointer == nullptr || element == 0)
        {
            // One attribute that cannot be copied spoils the whole draw, so the rest are not
            // looked at.
            replay.Refuse("VertexAttribPointer (client memory of a type the replay does not reckon)");
            return;
        }
        // In GL a stride of 0 means tightly packed elements, so the step is then the size of the
        // element.
        const size_t step = stride > 0 ? size_t(stride) : element;
        // Copies from vertex 0 and not from the first one drawn, so that the draw's own indices
        // fit the copy unchanged. The last vertex counts only its element: with 12-byte elements,
        // a stride of 16 and a last vertex of 2, that is 2 * 16 + 12 = 44 bytes.
        auto bytes = Copied(static_cast<const uint8_t*>(pointer), lastVertex * step + element);
        const GLuint index = GLuint(i);
        replay.Add([=, bytes = std::move(bytes)] {
            // With a buffer bound to GL_ARRAY_BUFFER, GL would take the pointer for an offset into
            // it, so the target is emptied around the call.
            if (arrayBuffer != 0)
                bindCall(GL_ARRAY_BUFFER, 0);
            // The driver reads this memory only at the draw that follows. The closure stays in the
            // call list and owns the bytes, so the address is still good by then.
            pointerCall(index, size, GLenum(type), GLboolean(normalized), stride, bytes.data());
            if (arrayBuffer != 0)
                bindCall(GL_ARRAY_BUFFER, arrayBuffer);
        });
    }
}

// Asked before CopyClientAttributes so that draws fed wholly from buffers skip the work of finding
// their highest vertex, which for indexed draws means scanning or mapping the indices.
bool ReadsClientAttributes()
{
    static GLint attributes = 0;
    if (attributes == 0)
        LoadedGLFunctions().GetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    for (GLint i = 0; i < attributes && i < 32; ++i)
    {
        GLint enabled = 0, buffer = 0;
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        if (enabled != 0 && buffer == 0)
            return true;
    }
    return false;
}

void GL_APIENTRY RecordDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    const auto loaded = LoadedGLFunctions().DrawArrays;
    GLFrameReplay* replay = GLFrameReplay::Active();
    // The highest vertex read is first + count - 1: a first of 4 and a count of 3 read up to
    // vertex 6. The attribute copies must enter the list before the draw that uses them.
    if (count > 0 && ReadsClientAttributes())
        CopyClientAttributes(*replay, size_t(first) + size_t(count) - 1);
    replay->Add([=] { loaded(mode, first, count); });
    // Reads the framebuffer and viewport from the driver while they are still those of this draw.
    replay->NoteDraw();
    loaded(mode, first, count);
}

// The highest of `count` indices of `type` at `indices`.
size_t LastIndex(const void* indices, GLsizei count, GLenum type)
{
    // Stays 0 when count is 0 or less. Indices 0, 2 and 5 give 5.
    size_t last = 0;
    for (GLsizei i = 0; i < count; ++i)
    {
        // Types other than the byte and short ones are read as 32-bit values, matching the 4 bytes
        // an index that RecordDrawElements assumes for them.
        const size_t index = type == GL_UNSIGNED_BYTE    ? static_cast<const uint8_t*>(indices)[i]
                             : type == GL_UNSIGNED_SHORT ? static_cast<const uint16_t*>(indices)[i]
                                                         : static_cast<const uint32_t*>(indices)[i];
        last = std::max(last, index);
    }
    return last;
}

// Indices from a bound buffer are an offset; from client memory they are count indices, copied.
// Client vertices the draw reads are copied up to its highest index (read back from the bound index
// buffer where the indices are there).
void GL_APIENTRY RecordDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    const auto loaded = LoadedGLFunctions().DrawElements;
    GLFrameReplay* replay = GLFrameReplay::Active();
    const GLint elementBuffer = Bound(GL_ELEMENT_ARRAY_BUFFER_BINDING);
    const bool client = indices != nullptr && elementBuffer == 0;
    const size_t each = type == GL_UNSIGNED_BYTE ? 1 : type == GL_UNSIGNED_SHORT ? 2 : 4;
    // Six GL_UNSIGNED_SHORT indices in client memory make 12 bytes; indices in a bound buffer copy
    // nothing.
    auto bytes = Copied(static_cast<const uint8_t*>(indices), client && count > 0 ? size_t(count) * each : 0);
    if (count > 0 && ReadsClientAttributes())
    {
        // The copy holds the same indices as the client memory, so the highest can be read from
        // it.
        if (client)
            CopyClientAttributes(*replay, LastIndex(bytes.data(), count, type));
        else
        {
            using MapRange = void*(GL_APIENTRY*)(GLenum, GLintptr, GLsizeiptr, GLbitfield);
            using Unmap = GLboolean(GL_APIENTRY*)(GLenum);
            // The loaded rows and not the live ones: through the thunks, this map would be
            // recorded as if the frame had made it.
            auto map = reinterpret_cast<MapRange>(g_LoadedRows[kGLMapBufferRange]);
            auto unmap = reinterpret_cast<Unmap>(g_LoadedRows[kGLUnmapBuffer]);
            // Maps just the range the draw reads; with an element buffer bound, the pointer value
            // is the byte offset into it. Lacking either entry point counts as a failed map and
            // refuses the frame.
            const void* mapped = map && unmap ? map(GL_ELEMENT_ARRAY_BUFFER, reinterpret_cast<GLintptr>(indices),
                                                    GLsizeiptr(size_t(count) * each), GL_MAP_READ_BIT)
                                              : nullptr;
            if (mapped == nullptr)
                replay->Refuse("DrawElements (client vertices under indices the replay cannot read back)");
            else
            {
                const size_t last = LastIndex(mapped, count, type);
                // Has to happen before the draw is forwarded below, because GL does not draw from
                // a buffer that is mapped this way. The highest index is therefore taken out
                // first.
                unmap(GL_ELEMENT_ARRAY_BUFFER);
                CopyClientAttributes(*replay, last);
            }
        }
    }
    // Added after any attribute copies, so that the replay sets those pointers first.
    replay->Add([=, bytes = std::move(bytes)] { loaded(mode, count, type, client ? bytes.data() : indices); });
    replay->NoteDraw();
    loaded(mode, count, type, indices);
}

// Objects made within the frame: forwarded, and named again for the replay's own.
template <void(GL_APIENTRY* GLFunctions::*Member)(GLsizei, GLuint*), GLFrameReplay::ObjectKind Kind>
void GL_APIENTRY RecordGen(GLsizei count, GLuint* names)
{
    (LoadedGLFunctions().*Member)(count, names);
    // The names exist only once the driver has filled them in, which is why the call is forwarded
    // before anything is recorded.
    GLFrameReplay* replay = GLFrameReplay::Active();
    std::vector<unsigned> made(names, names + (count > 0 ? count : 0));
    // MakeOwn runs when the replay reaches this point, not now. The closure holds the recorder's
    // address, so the recorder must stay where it is for as long as its calls may run.
    replay->Add([replay, made = std::move(made)] { replay->MakeOwn(Kind, made); });
}

void GL_APIENTRY RecordGenVertexArrays(GLsizei count, GLuint* names)
{
    // A separate function because this row sits in the ES 3.0 table, while RecordGen takes members
    // of GLFunctions.
    LoadedGLES30Functions().GenVertexArrays(count, names);
    GLFrameReplay* replay = GLFrameReplay::Active();
    std::vector<unsigned> made(names, names + (count > 0 ? count : 0));
    replay->Add([replay, made = std::move(made)] { replay->MakeOwn(GLFrameReplay::kVertexArrayObject, made); });
}

// Deletions go to the driver and are not repeated.
template <void(GL_APIENTRY* GLFunctions::*Member)(GLsizei, const GLuint*)>
void GL_APIENTRY ForwardDelete(GLsizei count, const GLuint* names)
{
    (LoadedGLFunctions().*Member)(count, names);
}

void GL_APIENTRY ForwardDeleteVertexArrays(GLsizei count, const GLuint* names)
{
    // The objects the replay made for itself are freed by ReleaseObjects instead, so they are
    // still there when the frame is replayed again.
    LoadedGLES30Functions().DeleteVertexArrays(count, names);
}

template <void(GL_APIENTRY* GLFunctions::*Member)(GLenum, GLuint), GLFrameReplay::ObjectKind Kind>
void GL_APIENTRY RecordBind(GLenum target, GLuint name)
{
    const auto loaded = LoadedGLFunctions().*Member;
    GLFrameReplay* replay = GLFrameReplay::Active();
    // Translated inside the closure because the replay's own name does not exist until the
    // recorded generation has run. While recording, the frame goes on using its original name.
    replay->Add([replay, loaded, target, name] { loaded(target, replay->Translate(Kind, name)); });
    loaded(target, name);
}

void GL_APIENTRY RecordBindVertexArray(GLuint name)
{
    const auto loaded = LoadedGLES30Functions().BindVertexArray;
    GLFrameReplay* replay = GLFrameReplay::Active();
    replay->Add([replay, loaded, name] { loaded(replay->Translate(GLFrameReplay::kVertexArrayObject, name)); });
    loaded(name);
}

void GL_APIENTRY RecordFramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level)
{
    const auto loaded = LoadedGLFunctions().FramebufferTexture2D;
    GLFrameReplay* replay = GLFrameReplay::Active();
    // The attachment names a texture, which may have been made within the frame; the framebuffer
    // it goes to is whatever the replayed binds have set.
    replay->Add([=] { loaded(target, attachment, textarget, replay->Translate(GLFrameReplay::kTextureObject, texture), level); });
    loaded(target, attachment, textarget, texture, level);
}

void GL_APIENTRY RecordFramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbufferTarget,
                                               GLuint renderbuffer)
{
    const auto loaded = LoadedGLFunctions().FramebufferRenderbuffer;
    GLFrameReplay* replay = GLFrameReplay::Active();
    // The capture copies the recorder's pointer, not the recorder, so the lookup sees the names as
    // they are at replay time.
    replay->Add([=] {
        loaded(target, attachment, renderbufferTarget, replay->Translate(GLFrameReplay::kRenderbufferObject, renderbuffer));
    });
    loaded(target, attachment, renderbufferTarget, renderbuffer);
}

// The ES 3.0 rows with lists of attachments.
void GL_APIENTRY RecordInvalidateFramebuffer(GLenum target, GLsizei count, const GLenum* attachments)
{
    const auto loaded = LoadedGLES30Functions().InvalidateFramebuffer;
    // Attachment lists are often short-lived local arrays, so the replay needs its own.
    auto copy = Copied(attachments, count > 0 ? size_t(count) : 0);
    GLFrameReplay::Active()->Add([loaded, target, count, copy = std::move(copy)] { loaded(target, count, copy.data()); });
    loaded(target, count, attachments);
}

void GL_APIENTRY RecordDrawBuffers(GLsizei count, const GLenum* buffers)
{
    const auto loaded = LoadedGLES30Functions().DrawBuffers;
    // The count is replayed as given and the list beside it from the copy, so the order of the
    // outputs is preserved.
    auto copy = Copied(buffers, count > 0 ? size_t(count) : 0);
    GLFrameReplay::Active()->Add([loaded, count, copy = std::move(copy)] { loaded(count, copy.data()); });
    loaded(count, buffers);
}

// The optional rows that change what is drawn.
template <int Index, typename F>
struct OptionalRow;

// The extension rows are untyped pointers in one array, so a row is known by its index and F
// supplies the signature to cast it to. That signature must match the driver's function exactly,
// as nothing checks the cast.
template <int Index, typename R, typename... A>
struct OptionalRow<Index, R(GL_APIENTRY*)(A...)>
{
    using Function = R(GL_APIENTRY*)(A...);
    static Function Loaded() { return reinterpret_cast<Function>(g_LoadedRows[Index]); }
    // A call of values, kept as it was.
    static R GL_APIENTRY Values(A... arguments)
    {
        // Turns a row given to ValuesRow by mistake into a compile error, where Row would only
        // refuse it at run time.
        static_assert(std::is_void_v<R> && !(std::is_pointer_v<A> || ...), "a row of values only");
        const Function loaded = Loaded();
        GLFrameReplay::Active()->Add([loaded, arguments...] { loaded(arguments...); });
        loaded(arguments...);
    }
};

using MapRangeFunction = void*(GL_APIENTRY*)(GLenum, GLintptr, GLsizeiptr, GLbitfield);
using MapWholeFunction = void*(GL_APIENTRY*)(GLenum, GLenum);
using UnmapFunction = GLboolean(GL_APIENTRY*)(GLenum);
using ListFunction = void(GL_APIENTRY*)(GLenum, GLsizei, const GLenum*);
using CountedListFunction = void(GL_APIENTRY*)(GLsizei, const GLenum*);

void* GL_APIENTRY RecordMapBufferRange(GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access)
{
    // Forwarded first, as only a map that succeeded has memory to follow. NoteMap keeps its place
    // in the call list, and the contents are added at the unmap.
    void* pointer = OptionalRow<kGLMapBufferRange, MapRangeFunction>::Loaded()(target, offset, length, access);
    if (pointer != nullptr)
        GLFrameReplay::Active()->NoteMap(target, unsigned(Bound(BindingOf(target))), pointer, offset, length, access, false);
    return pointer;
}

void* GL_APIENTRY RecordMapBuffer(GLenum target, GLenum access)
{
    void* pointer = OptionalRow<kGLMapBuffer, MapWholeFunction>::Loaded()(target, access);
    // This form of map names no length, so the buffer's size is asked for to know how many bytes
    // to copy at the unmap.
    GLint size = 0;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    if (pointer != nullptr)
        GLFrameReplay::Active()->NoteMap(target, unsigned(Bound(BindingOf(target))), pointer, 0, size, access, true);
    return pointer;
}

GLboolean GL_APIENTRY RecordUnmapBuffer(GLenum target)
{
    // Must come before the driver's unmap: NoteUnmap copies what the frame wrote through the
    // mapped pointer, which is no longer valid afterwards.
    GLFrameReplay::Active()->NoteUnmap(target, unsigned(Bound(BindingOf(target))));
    const UnmapFunction loaded = OptionalRow<kGLUnmapBuffer, UnmapFunction>::Loaded();
    // The unmap is a call of its own in the list, separate from the slot that maps and fills, so
    // calls made between the two keep their places.
    GLFrameReplay::Active()->Add([loaded, target] { loaded(target); });
    return loaded(target);
}

void GL_APIENTRY RecordDiscardFramebuffer(GLenum target, GLsizei count, const GLenum* attachments)
{
    const ListFunction loaded = OptionalRow<kGLDiscardFramebuffer, ListFunction>::Loaded();
    // The list is copied for the same reason as in RecordInvalidateFramebuffer; only the source of
    // the entry point differs.
    auto copy = Copied(attachments, count > 0 ? size_t(count) : 0);
    GLFrameReplay::Active()->Add([loaded, target, count, copy = std::move(copy)] { loaded(target, count, copy.data()); });
    loaded(target, count, attachments);
}

void GL_APIENTRY RecordOptionalDrawBuffers(GLsizei count, const GLenum* buffers)
{
    const CountedListFunction loaded = OptionalRow<kGLDrawBuffers, CountedListFunction>::Loaded();
    auto copy = Copied(buffers, count > 0 ? size_t(count) : 0);
    GLFrameReplay::Active()->Add([loaded, count, copy = std::move(copy)] { loaded(count, copy.data()); });
    loaded(count, buffers);
}

// The arguments are all values, yet the buffer may be one made within the frame, so its name has
// to be translated and ValuesRow would not do.
void GL_APIENTRY RecordBindBufferBase(GLenum target, GLuint index, GLuint buffer)
{
    using Function = void(GL_APIENTRY*)(GLenum, GLuint, GLuint);
    const Function loaded = OptionalRow<kGLBindBufferBase, Function>::Loaded();
    GLFrameReplay* replay = GLFrameReplay::Active();
    replay->Add([=] { loaded(target, index, replay->Translate(GLFrameReplay::kBufferObject, buffer)); });
    loaded(target, index, buffer);
}

template <int Index, typename F>
GLProc ValuesRow()
{
    // Cast to the untyped pointer the rows hold; the caller of the row casts it back to the same
    // signature before using it.
    return reinterpret_cast<GLProc>(&OptionalRow<Index, F>::Values);
}
} // namespace

GLFrameReplay::~GLFrameReplay()
{
    // Destroyed in the middle of a recording, it puts the tables back first, so that no thunk is
    // left to write to a recorder that is gone.
    if (m_Recording)
        Restore();
}

GLFrameReplay* GLFrameReplay::Active()
{
    return g_Active;
}

void GLFrameReplay::BeginRecording()
{
    // Returns without a word when a recording is already running. If it belongs to another
    // recorder, this one's EndRecording then answers that nothing was recorded.
    if (m_Recording || g_Active != nullptr)
        return;
    // Objects made for the previous recording are keyed by names the driver may hand out again, so
    // they must go before new calls are recorded. Needs a current GL context.
    ReleaseObjects();
    m_Calls.clear();
    m_Mappings.clear();
    m_Refused.clear();
    m_Draws = 0;
    m_LastFramebuffer = 0;
    std::memset(m_LastViewport, 0, sizeof m_LastViewport);
    // Starts from the driver's own value, since the frame may upload without ever setting the
    // alignment; 4 is GL's initial one.
    GLint alignment = 4;
    LoadedGLFunctions().GetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    m_UnpackAlignment = alignment;
    // Comes after the reset, because calls begin to arrive as soon as the tables are switched.
    Install();
    m_Recording = true;
}

bool GLFrameReplay::EndRecording(std::string& why)
{
    if (!m_Recording)
    {
        why = "nothing was recorded";
        return false;
    }
    // The tables go back whatever the outcome, so a refused frame leaves no thunks behind either.
    Restore();
    m_Recording = false;
    // A map without its unmap leaves an empty std::function in the list, and calling that would
    // throw. An earlier reason is kept, as it is in Refuse.
    if (m_Refused.empty() && !m_Mappings.empty())
        m_Refused = "a buffer mapped and not unmapped within the frame";
    if (m_Refused.empty() && m_Draws == 0)
        m_Refused = "no draw";
    // Empty on success, so a reason left from an earlier attempt is cleared as well.
    why = m_Refused;
    // A partial list must not be run; after a refusal Replay does nothing.
    if (!m_Refused.empty())
        m_Calls.clear();
    return m_Refused.empty();
}

void GLFrameReplay::Replay() const
{
    // The closures hold loaded entry points, so nothing is recorded again. No state is set up
    // beforehand: the first call meets the context as the caller left it, or as the previous
    // replay did.
    for (const std::function<void()>& call : m_Calls)
        call();
}

void GLFrameReplay::MakeOwn(ObjectKind kind, const std::vector<unsigned>& names) const
{
    for (unsigned name : names)
    {
        auto& own = m_Objects[kind];
        // Each Replay reaches the same recorded generation, so a name that already has its
        // counterpart keeps it. The second replay then reuses the objects of the first and does
        // not pile up new ones.
        if (std::any_of(own.begin(), own.end(), [name](const auto& entry) { return entry.first == name; }))
            continue;
        GLuint made = 0;
        const GLFunctions& gl = LoadedGLFunctions();
        switch (kind)
        {
        case kTextureObject: gl.GenTextures(1, &made); break;
        case kBufferObject: gl.GenBuffers(1, &made); break;
        case kFramebufferObject: gl.GenFramebuffers(1, &made); break;
        case kRenderbufferObject: gl.GenRenderbuffers(1, &made); break;
        default: LoadedGLES30Functions().GenVertexArrays(1, &made); break;
        }
        // The pair is the frame's name and then the replay's: the first is searched for, the
        // second is bound.
        own.emplace_back(name, made);
    }
}

unsigned GLFrameReplay::Translate(ObjectKind kind, unsigned name) const
{
    for (const auto& entry : m_Objects[kind])
        if (entry.first == name)
            return entry.second;
    // A name without an entry is used as it is, which covers 0 and objects made before the frame.
    // If the frame's texture 7 was remade as 12, then 7 gives 12 while 3 stays 3.
    return name;
}

void GLFrameReplay::ReleaseObjects()
{
    const GLFunctions& gl = LoadedGLFunctions();
    for (int kind = 0; kind < kObjectKinds; ++kind)
    {
        for (const auto& entry : m_Objects[kind])
        {
            // Only the replay's own name is deleted; the frame's name in entry.first belongs to
            // the code that generated it.
            const GLuint name = entry.second;
            switch (kind)
            {
            case kTextureObject: gl.DeleteTextures(1, &name); break;
            case kBufferObject: gl.DeleteBuffers(1, &name); break;
            case kFramebufferObject: gl.DeleteFramebuffers(1, &name); break;
            case kRenderbufferObject: gl.DeleteRenderbuffers(1, &name); break;
            default: LoadedGLES30Functions().DeleteVertexArrays(1, &name); break;
            }
        }
        // Forgetting the pairs makes Translate pass names through again and lets MakeOwn start
        // afresh.
        m_Objects[kind].clear();
    }
}

void GLFrameReplay::Refuse(const char* call)
{
    // The first reason is the one reported, and recording carries on after it. The prefix
    // completes the name, so "TexImage2D (...)" becomes "glTexImage2D (...)".
    if (m_Refused.empty())
        m_Refused = std::string("gl") + call;
}

void GLFrameReplay::NoteDraw()
{
    // The count lets EndRecording refuse a frame that drew nothing. The two queries overwrite
    // their results at each draw, so in the end they describe the last one.
    ++m_Draws;
    GLint framebuffer = 0;
    LoadedGLFunctions().GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    m_LastFramebuffer = unsigned(framebuffer);
    LoadedGLFunctions().GetIntegerv(GL_VIEWPORT, m_LastViewport);
}

void GLFrameReplay::NoteMap(unsigned target, unsigned buffer, void* pointer, intptr_t offset, intptr_t length,
                            unsigned access, bool whole)
{
    // The slot is the size of the list before the empty entry is added, hence that entry's index:
    // after five recorded calls it is 5. Swapping the two statements would point it one too far.
    m_Mappings.push_back(Mapping{target, buffer, pointer, offset, length, access, whole, m_Calls.size()});
    // Filled at the unmap, when the bytes written into the range are known.
    m_Calls.emplace_back();
}

void GLFrameReplay::NoteUnmap(unsigned target, unsigned buffer)
{
    // Searched from the newest, so the latest map of the same target and buffer is the one that
    // ends.
    for (auto it = m_Mappings.rbegin(); it != m_Mappings.rend(); ++it)
    {
        if (it->target != target || it->buffer != buffer)
            continue;
        // A copy, because the entry is erased below while the closure still needs its values.
        const Mapping mapping = *it;
        auto bytes = Copied(static_cast<const uint8_t*>(mapping.pointer), mapping.length > 0 ? size_t(mapping.length) : 0);
        if (mapping.whole)
        {
            const MapWholeFunction map = OptionalRow<kGLMapBuffer, MapWholeFunction>::Loaded();
            // Filled in the slot kept at the map, not appended, so that calls recorded between map
            // and unmap, such as a flush of the range, find the buffer mapped in the replay too.
            m_Calls[mapping.slot] = [map, mapping, bytes = std::move(bytes)] {
                if (void* pointer = map(mapping.target, mapping.access))
                    std::memcpy(pointer, bytes.data(), bytes.size());
            };
        }
        else
        {
            const MapRangeFunction map = OptionalRow<kGLMapBufferRange, MapRangeFunction>::Loaded();
            // Maps the same range with the same access bits and writes all its bytes in one go. If
            // the driver returns null, the write is skipped.
            m_Calls[mapping.slot] = [map, mapping, bytes = std::move(bytes)] {
                if (void* pointer = map(mapping.target, mapping.offset, mapping.length, mapping.access))
                    std::memcpy(pointer, bytes.data(), bytes.size());
            };
        }
        // A reverse iterator's base lies one element after the one it refers to, so it is advanced
        // by one first to erase the right entry.
        m_Mappings.erase(std::next(it).base());
        return;
    }
    // Reached when no noted map matches. The address the frame wrote through was never seen, so
    // those bytes cannot be copied.
    Refuse("UnmapBuffer (of a buffer mapped before the frame)");
}

void GLFrameReplay::Install()
{
    // Set before any table is switched, since the first call through a thunk already needs it.
    g_Active = this;
// Gives each row of the list the general thunk first. The assignments after it replace those that
// need their own, so they have to stay below this block.
#define CORVA_GL_FUNCTION(member, result, parameters) \
    g_CoreTable.member = &Core<decltype(g_CoreTable.member)>::template Call<&GLFunctions::member, kName##member>;
#include "Runtime/GfxDevice/GLES/GLFunctionList.h"
#undef CORVA_GL_FUNCTION
    // The rows from here on read memory, name objects or change what later copies depend on. Left
    // with the general thunk, those with pointers would refuse every frame that used them.
    g_CoreTable.BufferData = &RecordBufferData;
    g_CoreTable.BufferSubData = &RecordBufferSubData;
    g_CoreTable.Uniform1fv = &RecordUniformArray<GLfloat, &GLFunctions::Uniform1fv, 1>;
    g_CoreTable.Uniform2fv = &RecordUniformArray<GLfloat, &GLFunctions::Uniform2fv, 2>;
    g_CoreTable.Uniform3fv = &RecordUniformArray<GLfloat, &GLFunctions::Uniform3fv, 3>;
    g_CoreTable.Uniform4fv = &RecordUniformArray<GLfloat, &GLFunctions::Uniform4fv, 4>;
    g_CoreTable.Uniform1iv = &RecordUniformArray<GLint, &GLFunctions::Uniform1iv, 1>;
    g_CoreTable.Uniform2iv = &RecordUniformArray<GLint, &GLFunctions::Uniform2iv, 2>;
    g_CoreTable.Uniform3iv = &RecordUniformArray<GLint, &GLFunctions::Uniform3iv, 3>;
    g_CoreTable.Uniform4iv = &RecordUniformArray<GLint, &GLFunctions::Uniform4iv, 4>;
    g_CoreTable.UniformMatrix3fv = &RecordUniformMatrix<&GLFunctions::UniformMatrix3fv, 9>;
    g_CoreTable.UniformMatrix4fv = &RecordUniformMatrix<&GLFunctions::UniformMatrix4fv, 16>;
    g_CoreTable.PixelStorei = &RecordPixelStorei;
    g_CoreTable.TexImage2D = &RecordTexImage2D;
    g_CoreTable.TexSubImage2D = &RecordTexSubImage2D;
    g_CoreTable.CompressedTexImage2D = &RecordCompressedTexImage2D;
    g_CoreTable.CompressedTexSubImage2D = &RecordCompressedTexSubImage2D;
    g_CoreTable.VertexAttribPointer = &RecordVertexAttribPointer;
    g_CoreTable.DrawElements = &RecordDrawElements;
    g_CoreTable.DrawArrays = &RecordDrawArrays;
    g_CoreTable.GenTextures = &RecordGen<&GLFunctions::GenTextures, kTextureObject>;
    g_CoreTable.GenBuffers = &RecordGen<&GLFunctions::GenBuffers, kBufferObject>;
    g_CoreTable.GenFramebuffers = &RecordGen<&GLFunctions::GenFramebuffers, kFramebufferObject>;
    g_CoreTable.GenRenderbuffers = &RecordGen<&GLFunctions::GenRenderbuffers, kRenderbufferObject>;
    g_CoreTable.DeleteTextures = &ForwardDelete<&GLFunctions::DeleteTextures>;
    g_CoreTable.DeleteBuffers = &ForwardDelete<&GLFunctions::DeleteBuffers>;
    g_CoreTable.DeleteFramebuffers = &ForwardDelete<&GLFunctions::DeleteFramebuffers>;
    g_CoreTable.DeleteRenderbuffers = &ForwardDelete<&GLFunctions::DeleteRenderbuffers>;
    g_CoreTable.BindTexture = &RecordBind<&GLFunctions::BindTexture, kTextureObject>;
    g_CoreTable.BindBuffer = &RecordBind<&GLFunctions::BindBuffer, kBufferObject>;
    g_CoreTable.BindFramebuffer = &RecordBind<&GLFunctions::BindFramebuffer, kFramebufferObject>;
    g_CoreTable.BindRenderbuffer = &RecordBind<&GLFunctions::BindRenderbuffer, kRenderbufferObject>;
    g_CoreTable.FramebufferTexture2D = &RecordFramebufferTexture2D;
    g_CoreTable.FramebufferRenderbuffer = &RecordFramebufferRenderbuffer;
    // Switched only when the table is complete, so no caller meets a row that is not yet filled.
    g_PreviousCore = SetActiveGLFunctions(&g_CoreTable);

    // The ES 3.0 table, where the context has one.
    const GLES30Functions& es3 = LoadedGLES30Functions();
    // A loaded BindVertexArray stands for the whole ES 3.0 table here; without it that table is
    // left alone.
    g_Es3Installed = es3.BindVertexArray != nullptr;
    if (g_Es3Installed)
    {
        // This row, ReadBuffer and RenderbufferStorageMultisample take values only, so the general
        // thunk serves them.
        g_Es3Table.BlitFramebuffer =
            &Es3<decltype(es3.BlitFramebuffer)>::template Call<&GLES30Functions::BlitFramebuffer, kNameBlitFramebuffer>;
        g_Es3Table.InvalidateFramebuffer = &RecordInvalidateFramebuffer;
        g_Es3Table.DrawBuffers = &RecordDrawBuffers;
        g_Es3Table.ReadBuffer = &Es3<decltype(es3.ReadBuffer)>::template Call<&GLES30Functions::ReadBuffer, kNameReadBuffer>;
        g_Es3Table.RenderbufferStorageMultisample =
            &Es3<decltype(es3.RenderbufferStorageMultisample)>::template Call<&GLES30Functions::RenderbufferStorageMultisample,
                                                                             kNameRenderbufferStorageMultisample>;
        g_Es3Table.GenVertexArrays = &RecordGenVertexArrays;
        g_Es3Table.DeleteVertexArrays = &ForwardDeleteVertexArrays;
        g_Es3Table.BindVertexArray = &RecordBindVertexArray;
        g_PreviousEs3 = SetActiveGLES30Functions(&g_Es3Table);
    }

    // The optional rows that change what is drawn, where the context offers them; the others (debug
    // markers, queries, program binaries) go to the driver unrecorded.
    m_SavedRows.clear();
    // The saved rows stay empty in this case, which is how Restore knows there are none to put
    // back.
    if (g_ActiveGLExtensionEntryPoints == nullptr)
        return;
    GLProc* rows = g_ActiveGLExtensionEntryPoints->rows;
    // Two copies for two uses: the recorder's own is what Restore writes back, and the file-wide
    // one is what the thunks call through. Both must be taken before the loop below changes the
    // rows.
    m_SavedRows.assign(rows, rows + kGLExtensionEntryCount);
    std::copy(rows, rows + kGLExtensionEntryCount, g_LoadedRows);
    const struct
    {
        int row;
        GLProc thunk;
    } replaced[] = {
        {kGLMapBufferRange, reinterpret_cast<GLProc>(&RecordMapBufferRange)},
        {kGLMapBuffer, reinterpret_cast<GLProc>(&RecordMapBuffer)},
        {kGLUnmapBuffer, reinterpret_cast<GLProc>(&RecordUnmapBuffer)},
        {kGLFlushMappedBufferRange, ValuesRow<kGLFlushMappedBufferRange, void(GL_APIENTRY*)(GLenum, GLintptr, GLsizeiptr)>()},
        {kGLBindBufferBase, reinterpret_cast<GLProc>(&RecordBindBufferBase)},
        {kGLUniformBlockBinding, ValuesRow<kGLUniformBlockBinding, void(GL_APIENTRY*)(GLuint, GLuint, GLuint)>()},
        {kGLRenderbufferStorageMultisample,
         ValuesRow<kGLRenderbufferStorageMultisample, void(GL_APIENTRY*)(GLenum, GLsizei, GLenum, GLsizei, GLsizei)>()},
        {kGLResolveMultisampleFramebuffer, ValuesRow<kGLResolveMultisampleFramebuffer, void(GL_APIENTRY*)()>()},
        {kGLFramebufferTexture2DMultisample,
         ValuesRow<kGLFramebufferTexture2DMultisample, void(GL_APIENTRY*)(GLenum, GLenum, GLenum, GLuint, GLint, GLsizei)>()},
        {kGLAlphaFunc, ValuesRow<kGLAlphaFunc, void(GL_APIENTRY*)(GLenum, GLfloat)>()},
        {kGLDiscardFramebuffer, reinterpret_cast<GLProc>(&RecordDiscardFramebuffer)},
        {kGLDrawBuffers, reinterpret_cast<GLProc>(&RecordOptionalDrawBuffers)},
    };
    // A row the context lacks stays null, so code that tests for the entry point still finds it
    // missing and no thunk is left with nothing to forward to.
    for (const auto& entry : replaced)
        if (rows[entry.row] != nullptr)
            rows[entry.row] = entry.thunk;
}

void GLFrameReplay::Restore()
{
    // The rows are overwritten in place and not switched by pointer, so they have to be copied
    // back one and all.
    if (!m_SavedRows.empty() && g_ActiveGLExtensionEntryPoints != nullptr)
        std::copy(m_SavedRows.begin(), m_SavedRows.end(), g_ActiveGLExtensionEntryPoints->rows);
    m_SavedRows.clear();
    // If the loaded table itself was active before, null is passed in place of its address; the
    // core table below is handled the same way.
    if (g_Es3Installed)
        SetActiveGLES30Functions(g_PreviousEs3 == &LoadedGLES30Functions() ? nullptr : g_PreviousEs3);
    g_Es3Installed = false;
    SetActiveGLFunctions(g_PreviousCore == &LoadedGLFunctions() ? nullptr : g_PreviousCore);
    // Cleared last, when no thunk can be reached through the tables any more.
    g_Active = nullptr;
}

// Returns the rectangle as tightly packed RGBA, 4 bytes a pixel, with the bottom row first as GL
// reads it. The viewport is x, y, width and height; 640 by 480 gives 1,228,800 bytes. A width or
// height of 0 or less gives an empty result without any GL call.
std::vector<uint8_t> ReadFramebufferPixels(unsigned framebuffer, const int viewport[4])
{
    std::vector<uint8_t> pixels(size_t(viewport[2] > 0 ? viewport[2] : 0) * size_t(viewport[3] > 0 ? viewport[3] : 0) * 4);
    if (pixels.empty())
        return pixels;
    // The read binding and pack alignment are saved here and put back at the end, so the caller's
    // state is the same afterwards.
    GLint previous = 0, alignment = 4;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glFinish();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // RGBA rows are multiples of 4 bytes, so this alignment adds no padding. At 8, a row of three
    // pixels would take 16 bytes instead of 12 and the read would run past the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    return pixels;
}
