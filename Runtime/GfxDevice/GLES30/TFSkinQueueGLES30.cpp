/*
 * Collects skins in one shared set and runs them together as GPU vertex captures through transform
 * feedback. The set sorts by program first, so a flush meets skins with the same program one after
 * another. FlushTransformFeedbackSkins turns rasterization off, lets RunSkin capture each entry
 * into its destination buffer, empties the set and then resets the bindings it touched. Entries
 * hold bare pointers, so a program and an info must outlive their entry, which ends at the flush
 * or in RemoveFromTFSkinQueue.
 */
#include "Runtime/GfxDevice/GLES30/TFSkinQueueGLES30.h"

#include <GLES3/gl3.h>

#include <set>
#include <tuple>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/UseProgramCached.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES30/GLES30Functions.h"
#include "Runtime/GfxDevice/GLES30/GLES3VBO.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES30/TFMethodGLES30.h"
#include "Runtime/GfxDevice/GLES30/TFSkinProgramsGLES30.h"
#include "Runtime/GfxDevice/GLES30/TransformFeedbackFunctionsGLES30.h"
#include "Runtime/GfxDevice/GLES30/TransformFeedbackSkinningInfo.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
struct QueuedSkin
{
    unsigned transformFeedback;
    const TFSkinProgram* program;
    TransformFeedbackSkinningInfo* info;

    bool operator<(const QueuedSkin& other) const
    {
        return std::tie(program, transformFeedback) < std::tie(other.program, other.transformFeedback);
    }
};

std::set<QueuedSkin>& Queue()
{
    static std::set<QueuedSkin> queue;
    return queue;
}

void RunSkin(const QueuedSkin& skin, unsigned& boundProgram)
{
    TransformFeedbackSkinningInfo& info = *skin.info;
    DataBufferGLES30* destination = static_cast<GLES3VBO*>(info.GetDestVBO())->StreamBuffer(0);
    const int needed = info.DestinationRecordFloats() * 4 * info.GetVertexCount();
    // With 10 floats a record and 100 vertices, needed is 10 * 4 * 100 = 4000 bytes. A missing or
    // smaller destination skips the skin, and its entry is still dropped with the rest of the
    // queue.
    if (destination == nullptr || destination->GetSize() < needed)
        return;
    if (GetGraphicsCaps().isMaliEmulator)
        TF().Flush();
    TF().BindTransformFeedback(GL_TRANSFORM_FEEDBACK, skin.transformFeedback);
    TF().BindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, destination->GetName());
    // The program has to be current before the capture begins, since GL refuses a program change
    // while transform feedback is active.
    UseProgramCached(boundProgram, skin.program->program);
    info.GetWritableMethod()->BindBones(skin.program->boneLocation);
    GL3().BindVertexArray(info.GetVertexArray());
    // Points give one captured record per vertex, in vertex order, and the draw mode below must
    // match.
    TF().BeginTransformFeedback(GL_POINTS);
    GL().DrawArrays(GL_POINTS, 0, info.GetVertexCount());
    TF().EndTransformFeedback();
    // This has to follow the end of the capture: GL refuses to bind another feedback object while
    // one is active and not paused.
    TF().BindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
    info.GetWritableMethod()->AfterSkin();
    TF().BindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
}
} // namespace

void QueueTFSkin(unsigned transformFeedback, const TFSkinProgram* program, TransformFeedbackSkinningInfo* info)
{
    Queue().insert(QueuedSkin{transformFeedback, program, info});
}

void RemoveFromTFSkinQueue(const TransformFeedbackSkinningInfo* info)
{
    std::set<QueuedSkin>& queue = Queue();
    // The order says nothing about the info, so the whole set is walked; erase returns the
    // following entry, which keeps the iterator valid.
    for (auto it = queue.begin(); it != queue.end();)
        it = it->info == info ? queue.erase(it) : std::next(it);
}

int GetQueuedTFSkinCount() { return static_cast<int>(Queue().size()); }

void FlushTransformFeedbackSkins(GfxDeviceGLES30& device)
{
    std::set<QueuedSkin>& queue = Queue();
    if (queue.empty())
        return;
    // The device's constant-buffer cache records what binding 0 holds: it is given back afterwards.
    GLint uniformBinding = 0;
    TF().GetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 0, &uniformBinding);
    unsigned& boundProgram = *device.GetBoundGLProgramRecord();
    GL().Enable(GL_RASTERIZER_DISCARD);
    for (const QueuedSkin& skin : queue)
        RunSkin(skin, boundProgram);
    queue.clear();
    GL().Disable(GL_RASTERIZER_DISCARD);
    TF().BindBufferBase(GL_UNIFORM_BUFFER, 0, static_cast<GLuint>(uniformBinding));
    GL3().BindVertexArray(0);
    TF().BindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    TF().BindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
}
