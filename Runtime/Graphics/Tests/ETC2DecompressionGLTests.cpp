// The software ETC2 decoders against the GL ES 3 driver's own: the same blocks are uploaded as
// compressed textures, drawn point-sampled into an RGBA8 framebuffer and read back.

#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/Graphics/ETC2Decompression.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
using DecodeFunction = void (*)(uint8_t*, const uint8_t*, int, int, int, int, size_t);

// The GL context is shared by the whole suite, while the drawing program is built for each test in
// SetUp and deleted in TearDown.
class ETC2AgainstGLTest : public testing::Test
{
protected:
    // The override has to be in the environment before the context is constructed, because a
    // context's version is fixed at creation. The final 0 of setenv keeps a value that is already
    // set.
    static void SetUpTestSuite()
    {
        // The device layer's ES 3 context is what samples ETC2; cap the driver there.
        setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
        s_Context = new HeadlessGLContext();
    }
    static void TearDownTestSuite()
    {
        delete s_Context;
        s_Context = nullptr;
    }
    void SetUp() override
    {
        // Without a usable context the test fails, unless CORVA_ALLOW_NO_GL is exactly "1", which
        // makes it a skip. Both macros return from SetUp, so BuildProgram is not reached, and
        // googletest then leaves out the test body.
        if (!s_Context->Valid())
        {
            const char* allow = getenv("CORVA_ALLOW_NO_GL");
            if (allow != nullptr && std::string(allow) == "1")
                GTEST_SKIP() << s_Context->Error();
            FAIL() << s_Context->Error();
        }
        ASSERT_TRUE(BuildProgram());
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped or failed SetUp, when m_Program can still be 0 and
        // there may be no context to delete it in.
        if (m_Program != 0)
            glDeleteProgram(m_Program);
    }

    static GLuint Compile(GLenum kind, const char* text)
    {
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        EXPECT_TRUE(ok) << "shader did not compile";
        return shader;
    }

    bool BuildProgram()
    {
        // Texel row 0 lands at the bottom of the framebuffer, which glReadPixels returns first, so
        // no flip is needed. With the viewport at the level's size, pixel centres fall on texel
        // centres: for width 5, pixel 2 gets u = 2.5 / 5 = 0.5, the middle of texel 2.
        const char* vertex = "attribute vec2 p; varying vec2 uv;"
                             "void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }";
        const char* fragment = "precision highp float; uniform sampler2D t; varying vec2 uv;"
                               "void main() { gl_FragColor = texture2D(t, uv); }";
        m_Program = glCreateProgram();
        glAttachShader(m_Program, Compile(GL_VERTEX_SHADER, vertex));
        glAttachShader(m_Program, Compile(GL_FRAGMENT_SHADER, fragment));
        // Attribute locations take effect at the next link, so this has to come before
        // glLinkProgram; DecodeWithGL feeds the quad to location 0.
        glBindAttribLocation(m_Program, 0, "p");
        glLinkProgram(m_Program);
        GLint ok = 0;
        glGetProgramiv(m_Program, GL_LINK_STATUS, &ok);
        return ok != 0;
    }

    // The driver's decode of a width x height level, as RGBA bytes with texel row 0 first.
    std::vector<uint8_t> DecodeWithGL(GLenum internalFormat, const std::vector<uint8_t>& data, int width, int height)
    {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // The default minifying filter wants mipmaps, and with only level 0 present the texture
        // would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // GL refuses the upload when the byte count is not exactly that of the blocks covering the
        // level.
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, static_cast<GLsizei>(data.size()),
                               data.data());
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError()) << "compressed upload refused";

        const unsigned target = s_Context->CreateTexture(width, height, 4);
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        EXPECT_EQ(GLenum(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
        glViewport(0, 0, width, height);
        glDisable(GL_BLEND);
        glUseProgram(m_Program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(glGetUniformLocation(m_Program, "t"), 0);
        const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        // With no buffer bound, the attribute pointer is read as a client address, so quad has to
        // stay alive until glDrawArrays has run.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
        glEnableVertexAttribArray(0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        s_Context->DeleteTexture(target);
        glDeleteTextures(1, &texture);
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
        return pixels;
    }

    static HeadlessGLContext* s_Context;
    GLuint m_Program = 0;
};

HeadlessGLContext* ETC2AgainstGLTest::s_Context = nullptr;

// Byte 0 ends up in bits 56 to 63, so the bit positions in ColorMode count from the low end of the
// last byte.
uint64_t ReadBigEndian(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Which colour mode a block is in, from the mode rules: 0 individual, 1 differential, 2 T, 3 H, 4 planar.
int ColorMode(uint64_t block, bool punchThrough)
{
    // Bit 33 chooses between individual and differential colours in the plain formats. In
    // punch-through blocks it is the opaque flag instead, so mode 0 does not exist there.
    if (!punchThrough && !((block >> 33) & 1))
        return 0;
    // A 5-bit base sits above a 3-bit two's complement delta. Base 2 with delta bits 101 gives 2 -
    // 3 = -1, and base 30 with 011 gives 33; both leave the range 0 to 31 and so select a special
    // mode.
    auto overflows = [&](int low) {
        const int base = static_cast<int>((block >> (low + 3)) & 31);
        int delta = static_cast<int>((block >> low) & 7);
        delta = delta >= 4 ? delta - 8 : delta;
        return base + delta < 0 || base + delta > 31;
    };
    // Red is tested first, then green, then blue, and the first overflow decides: a block where
    // red and green both overflow is a T block.
    if (overflows(56))
        return 2;
    if (overflows(48))
        return 3;
    if (overflows(40))
        return 4;
    return 1;
}

struct FormatCase
{
    const char* name;
    GLenum glFormat;
    DecodeFunction decode;
    size_t blockBytes;
    bool punchThrough;
};

const FormatCase kFormats[] = {
    {"ETC2_RGB", GL_COMPRESSED_RGB8_ETC2, DecompressETC2RGB, 8, false},
    {"ETC2_RGBA1", GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, DecompressETC2RGBA1, 8, true},
    {"ETC2_RGBA8", GL_COMPRESSED_RGBA8_ETC2_EAC, DecompressETC2RGBA8, 16, false},
};

std::vector<uint8_t> RandomBlocks(std::mt19937& random, int width, int height, size_t blockBytes)
{
    // Sizes round up to whole blocks: 5 x 7 needs 2 x 2 blocks, or 32 bytes at 8 per block.
    std::vector<uint8_t> data(static_cast<size_t>((width + 3) / 4) * ((height + 3) / 4) * blockBytes);
    for (uint8_t& b : data)
        b = static_cast<uint8_t>(random());
    return data;
}

TEST_F(ETC2AgainstGLTest, RandomBlocksOfEveryModeDecodeAsTheDriverDoes)
{
    // The fixed seed makes the mode counts below repeatable. 128 x 128 texels are 1024 blocks per
    // format.
    std::mt19937 random(20261217);
    const int width = 128, height = 128;
    for (const FormatCase& format : kFormats)
    {
        SCOPED_TRACE(format.name);
        const std::vector<uint8_t> data = RandomBlocks(random, width, height, format.blockBytes);
        int modes[5] = {};
        int transparent = 0;
        // The colour half is the last 8 bytes of a block, so for the 16-byte format the scan
        // starts at offset 8, past the alpha half.
        for (size_t offset = format.blockBytes - 8; offset < data.size(); offset += format.blockBytes)
            ++modes[ColorMode(ReadBigEndian(&data[offset]), format.punchThrough)];
        for (int mode = format.punchThrough ? 1 : 0; mode < 5; ++mode)
        {
            EXPECT_GT(modes[mode], 0) << "no block of mode " << mode;
        }

        const std::vector<uint8_t> expected = DecodeWithGL(format.glFormat, data, width, height);
        // The 0xCD fill lets pixels the decoder skipped show up as mismatches.
        std::vector<uint8_t> decoded(expected.size(), 0xCD);
        format.decode(decoded.data(), data.data(), width, height, width, height, data.size());
        for (size_t i = 3; i < decoded.size(); i += 4)
            transparent += decoded[i] == 0;
        if (format.punchThrough)
        {
            EXPECT_GT(transparent, 0) << "no transparent pixel was exercised";
        }
        ASSERT_EQ(expected.size(), decoded.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            const size_t pixel = i / 4;
            ASSERT_EQ(int(expected[i]), int(decoded[i]))
                << "pixel (" << pixel % width << ", " << pixel / width << ") channel " << i % 4;
        }
    }
}

TEST_F(ETC2AgainstGLTest, PartialBlocksAndSmallerDestinationsAreClipped)
{
    std::mt19937 random(77);
    struct SizeCase
    {
        int width, height, destinationWidth, destinationHeight;
    };
    // Levels that are not whole blocks, and destinations smaller than the data.
    const SizeCase sizes[] = {{5, 7, 5, 7}, {1, 1, 1, 1}, {6, 3, 6, 3}, {8, 8, 6, 5}, {12, 4, 3, 2}};
    for (const FormatCase& format : kFormats)
        for (const SizeCase& size : sizes)
        {
            SCOPED_TRACE(testing::Message() << format.name << " " << size.width << " x " << size.height << " into "
                                            << size.destinationWidth << " x " << size.destinationHeight);
            const std::vector<uint8_t> data = RandomBlocks(random, size.width, size.height, format.blockBytes);
            const std::vector<uint8_t> full = DecodeWithGL(format.glFormat, data, size.width, size.height);
            // One guard byte past the destination catches writes outside it.
            const size_t destinationBytes = static_cast<size_t>(size.destinationWidth) * size.destinationHeight * 4;
            std::vector<uint8_t> decoded(destinationBytes + 1, 0xCD);
            format.decode(decoded.data(), data.data(), size.width, size.height, size.destinationWidth,
                          size.destinationHeight, data.size());
            // Row destinationHeight would start at exactly this byte, so a block row that is not
            // clipped at the bottom overwrites it.
            EXPECT_EQ(0xCD, decoded[destinationBytes]);
            for (int y = 0; y < size.destinationHeight; ++y)
            {
                for (int x = 0; x < size.destinationWidth; ++x)
                {
                    for (int c = 0; c < 4; ++c)
                    {
                        // The two images have different row lengths. For 8 x 8 into 6 x 5, pixel
                        // (1, 2) is at byte (2 * 8 + 1) * 4 = 68 of the driver's and (2 * 6 + 1) *
                        // 4 = 52 of the decoder's.
                        ASSERT_EQ(int(full[(static_cast<size_t>(y) * size.width + x) * 4 + c]),
                                  int(decoded[(static_cast<size_t>(y) * size.destinationWidth + x) * 4 + c]))
                            << "pixel (" << x << ", " << y << ") channel " << c;
                    }
                }
            }
        }
}
} // namespace
