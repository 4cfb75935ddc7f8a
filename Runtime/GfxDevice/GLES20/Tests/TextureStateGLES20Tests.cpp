// The ES 2.0 texture side on Mesa: sampler parameters read back with glGetTexParameter*, unit shadows
// after deletion, and the finish workaround in the recorder.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <gtest/gtest.h>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCapsTestContext.h"
#include "Runtime/GfxDevice/GLES20/ProbeCapabilitiesGLES20.h"
#include "Runtime/GfxDevice/GLES20/TextureStateGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
// Each test gets its own TextureStateGLES20 and caps probed from the live context. Helper reads go
// straight to GL, so they check the driver's state and not the shadow.
class TextureStateGLES20Test : public GLCapsTestContext
{
protected:
    void SetUpWithContext() override
    {
        CoreTesting::LogCapture quiet;
        ProbeCapabilitiesGLES20(GetGraphicsCaps());
    }
    // Reads from the texture bound to the target on the active unit, so the caller has to bind it
    // first.
    static GLint Parameter(GLenum target, GLenum pname)
    {
        GLint value = 0;
        glGetTexParameteriv(target, pname, &value);
        return value;
    }
    static GLint Integer(GLenum pname)
    {
        GLint value = 0;
        glGetIntegerv(pname, &value);
        return value;
    }

    TextureStateGLES20 textures;
};
} // namespace

TEST_F(TextureStateGLES20Test, SamplerParametersFollowFilterMipsWrapAndAnisotropy)
{
    CORVA_GL_TEST_READY();
    ASSERT_TRUE(GetGraphicsCaps().hasAnisoFilter);
    // Fixed at 4, so a request for 16 is cut to 4 whatever larger limit the driver reports.
    GetGraphicsCaps().maxAnisoLevel = 4;
    struct Row
    {
        int filter;
        bool mips;
        int wrap;
        int aniso;
        GLint minFilter, magFilter, wrapMode, anisotropy;
    };
    // The third row asks for filter 2 without mipmaps and gets plain linear, the same as filter 1.
    // Its anisotropy of 16 ends as 4, while the 2 in the row above passes unchanged.
    const Row rows[] = {
        {0, false, 0, 1, GL_NEAREST, GL_NEAREST, GL_REPEAT, 1},
        {1, false, 1, 2, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, 2},
        {2, false, 1, 16, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, 4},
        {0, true, 0, 1, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST, GL_REPEAT, 1},
        {1, true, 0, 1, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_REPEAT, 1},
        {2, true, 0, 16, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT, 4},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "filter " << row.filter << " mips " << row.mips);
        const TextureID id = CreateNextTextureID();
        textures.SetTextureParams(id, 2, row.filter, row.wrap, row.aniso, row.mips);
        // Unit 0 must be the active one, or the raw bind below would land on another unit.
        EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
        EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), 0) << "unit 0 is left empty";
        const GLuint name = static_cast<GLuint>(TextureIdMap::Query(id));
        ASSERT_NE(name, 0u);
        // This bind goes around the shadow, which believes unit 0 is empty. Binding 0 again after
        // the reads brings both back into step for the next row.
        glBindTexture(GL_TEXTURE_2D, name);
        EXPECT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), row.minFilter);
        EXPECT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), row.magFilter);
        EXPECT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), row.wrapMode);
        EXPECT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), row.wrapMode);
        GLfloat anisotropy = 0;
        glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
        EXPECT_EQ(anisotropy, static_cast<float>(row.anisotropy));
        glBindTexture(GL_TEXTURE_2D, 0);
        textures.DeleteTexture(id);
    }
}

TEST_F(TextureStateGLES20Test, BindingsAreSkippedWhenUnchangedAndDeletionResetsEveryUnitShowingTheName)
{
    CORVA_GL_TEST_READY();
    const TextureID a = CreateNextTextureID(), b = CreateNextTextureID();
    const GLuint nameA = textures.GetOrCreateGLTextureName(a);
    textures.GetOrCreateGLTextureName(b);
    // One texture on three units that are not adjacent, so deletion has to search them all and
    // cannot stop at the first match.
    for (int unit : {0, 3, 7})
        textures.SetTexture(unit, a, 2);
    textures.SetTexture(5, b, 4);
    {
        GLCallRecorder recorder;
        textures.SetTexture(5, b, 4);
        EXPECT_EQ(recorder.Count("glBindTexture"), 0);
    }
    // The count is the highest unit used plus one, 7 + 1, gaps included.
    EXPECT_EQ(textures.GetUsedUnits(), 8);
    textures.DeleteTexture(a);
    EXPECT_EQ(TextureIdMap::Query(a), 0);
    // -1 matches no GL name, not even 0, so whatever comes next on these units counts as a change.
    for (int unit : {0, 3, 7})
        EXPECT_EQ(textures.Unit(unit).boundTexture, -1) << unit;
    EXPECT_EQ(textures.Unit(5).boundTexture, static_cast<int>(TextureIdMap::Query(b)));
    // GL may hand the freed name to the next texture: binding it must reach GL on those units.
    const TextureID c = CreateNextTextureID();
    const GLuint nameC = textures.GetOrCreateGLTextureName(c);
    GLCallRecorder recorder;
    textures.SetTexture(3, c, 2);
    // Must hold whether or not nameC equals nameA; if they are equal, a stale shadow would have
    // skipped the bind.
    EXPECT_EQ(recorder.Count("glBindTexture"), 1) << "name " << nameC << " after " << nameA;
    textures.DeleteTexture(b);
    textures.DeleteTexture(c);
    // The second deletion of a finds no name and returns without doing anything.
    textures.DeleteTexture(a);

    CoreTesting::LogCapture log;
    GLCallRecorder refused;
    // 32 is the first unit out of range. It is refused before any GL call, so it does not matter
    // that c is already deleted.
    textures.SetTexture(32, c, 2);
    EXPECT_EQ(refused.Log(), std::vector<std::string>{});
    EXPECT_TRUE(log.Contains("texture unit 32 is outside 0 to 31"));
}

TEST_F(TextureStateGLES20Test, ABindingWithoutDimensionOrWithAnyBindsThe2DTarget)
{
    CORVA_GL_TEST_READY();
    for (int dimension : {0, 5})
    {
        SCOPED_TRACE(testing::Message() << "dimension " << dimension);
        const TextureID id = CreateNextTextureID();
        const GLuint name = textures.GetOrCreateGLTextureName(id);
        textures.SetTexture(2, id, dimension);
        EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
        EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(name));
        // The same texture as 2D afterwards finds it bound, truly.
        textures.SetTexture(2, id, 2);
        EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(name));
        textures.DeleteTexture(id);
    }
}

TEST_F(TextureStateGLES20Test, TheFinishWorkaroundRunsOncePerFrameAndOnlyBeforeAReupload)
{
    CORVA_GL_TEST_READY();
    EXPECT_FALSE(GetGraphicsCaps().finishBeforeTextureReupload) << "llvmpipe is not flagged";
    // Switched on by hand, so the workaround runs on a driver that does not ask for it.
    GetGraphicsCaps().finishBeforeTextureReupload = true;
    const TextureID fresh = CreateNextTextureID();
    GLCallRecorder recorder;
    // Without a GL name there is nothing to replace. The call must not use up the frame's one
    // finish either, or the count of 1 below would not be reached.
    textures.BeforeTextureUpload(fresh);
    EXPECT_EQ(recorder.Count("glFinish"), 0) << "a first upload replaces nothing";
    textures.GetOrCreateGLTextureName(fresh);
    textures.BeforeTextureUpload(fresh);
    textures.BeforeTextureUpload(fresh);
    EXPECT_EQ(recorder.Count("glFinish"), 1);
    // Ending the frame allows one more finish, so the total becomes 2.
    textures.EndFrame();
    textures.BeforeTextureUpload(fresh);
    EXPECT_EQ(recorder.Count("glFinish"), 2);
    textures.DeleteTexture(fresh);
}
