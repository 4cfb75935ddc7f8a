/*
 * Generates, links and caches the transform feedback programs that skin vertices on the GPU. A key
 * selects the channels, bones per vertex, bone delivery method and rounded bone count; its vertex
 * shader text is assembled from those, compiled and linked with one fragment shader shared by all
 * programs. The first request for a key builds its program and later ones return the stored
 * result, including a stored failure. The cache owns the programs until DeleteTFSkinPrograms,
 * which needs the GL context that created them.
 */
#include "Runtime/GfxDevice/GLES30/TFSkinProgramsGLES30.h"

#include <GLES3/gl3.h>

#include <map>
#include <tuple>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/UseProgramCached.h"
#include "Runtime/GfxDevice/GLES30/TFMethodGLES30.h"
#include "Runtime/GfxDevice/GLES30/TransformFeedbackFunctionsGLES30.h"

namespace
{
// Bits of the key's channelMask: position, normal and tangent together are 1 + 2 + 32, or 0x23.
constexpr uint32_t kNormalBit = 1u << 1;
constexpr uint32_t kTangentBit = 1u << 5;
constexpr uint32_t kPositionBit = 1u << 0;
constexpr int kInfoLogBytes = 512;

// ES 3.0 does not link a program without a fragment shader, so this minimal one fills the slot;
// the skinning results leave through the vertex shader's outputs.
const char kFragmentShaderText[] = "#version 300 es\n\nprecision lowp float;\nout vec4 outcol;\nvoid main(void) { "
                                   "outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n";

struct ProgramCache
{
    // A null entry: the key's program could not be built.
    std::map<TFSkinProgramKey, TFSkinProgram*> programs;
    // Zero until a compile succeeds, so after a failure the next build tries again.
    unsigned fragmentShader = 0;
};

ProgramCache& Cache()
{
    static ProgramCache cache;
    return cache;
}

std::string ShaderLog(unsigned shader)
{
    char log[kInfoLogBytes] = {};
    GLsizei length = 0;
    GL().GetShaderInfoLog(shader, kInfoLogBytes, &length, log);
    // The log is cut to the 512-byte buffer, and a negative length is treated as empty.
    return std::string(log, static_cast<size_t>(length < 0 ? 0 : length));
}

// A failed compile returns the name with the top bit set, so name 5 comes back as 0x80000005. The
// shader is kept so that the caller can read its log, and the caller must strip the bit and delete
// it.
unsigned Compile(GLenum type, const std::string& text)
{
    const unsigned shader = GL().CreateShader(type);
    const char* source = text.c_str();
    GL().ShaderSource(shader, 1, &source, nullptr);
    GL().CompileShader(shader);
    // Starting from zero means a query that writes nothing counts as a failed compile.
    GLint status = 0;
    GL().GetShaderiv(shader, GL_COMPILE_STATUS, &status);
    return status != 0 ? shader : (shader | 0x80000000u);
}

unsigned SharedFragmentShader()
{
    ProgramCache& cache = Cache();
    if (cache.fragmentShader != 0)
        return cache.fragmentShader;
    const unsigned shader = Compile(GL_FRAGMENT_SHADER, kFragmentShaderText);
    if ((shader & 0x80000000u) != 0)
    {
        const unsigned name = shader & 0x7FFFFFFFu;
        PrintfToConsole("ERROR: Unable to compile Transform Feedback fragment shader!\n Error log:\n%s",
                        ShaderLog(name).c_str());
        GL().DeleteShader(name);
        return 0;
    }
    cache.fragmentShader = shader;
    return shader;
}

// Returns null after logging when a shader or the link fails. `boundProgram` changes only for the
// texture method, which has to make the program current.
TFSkinProgram* Build(const TFSkinProgramKey& key, unsigned& boundProgram)
{
    const unsigned fragment = SharedFragmentShader();
    if (fragment == 0)
        return nullptr;
    const unsigned compiled = Compile(GL_VERTEX_SHADER, BuildTFSkinVertexShaderText(key));
    const unsigned vertex = compiled & 0x7FFFFFFFu;
    if ((compiled & 0x80000000u) != 0)
    {
        PrintfToConsole("ERROR: Unable to compile Transform Feedback vertex shader!\n Error log:\n%s",
                        ShaderLog(vertex).c_str());
        GL().DeleteShader(vertex);
        return nullptr;
    }
    const unsigned program = GL().CreateProgram();
    GL().AttachShader(program, vertex);
    GL().AttachShader(program, fragment);
    // The order here is the interleaved layout of the output. With mask 0x23 a vertex takes 40
    // bytes: position at 0, normal at 12 and tangent at 24.
    const char* varyings[3];
    int varyingCount = 0;
    if ((key.channelMask & kPositionBit) != 0)
        varyings[varyingCount++] = "out_pos";
    if ((key.channelMask & kNormalBit) != 0)
        varyings[varyingCount++] = "out_normal";
    if ((key.channelMask & kTangentBit) != 0)
        varyings[varyingCount++] = "out_tangent";
    // The captured outputs take effect only at the next link, so this must come before
    // LinkProgram.
    TF().TransformFeedbackVaryings(program, varyingCount, varyings, GL_INTERLEAVED_ATTRIBS);
    GL().LinkProgram(program);
    GLint linked = 0;
    GL().GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0)
    {
        char log[kInfoLogBytes] = {};
        GLsizei length = 0;
        GL().GetProgramInfoLog(program, kInfoLogBytes, &length, log);
        PrintfToConsole("ERROR: Unable to link Transform Feedback shader! Error: \n%s",
                        std::string(log, static_cast<size_t>(length < 0 ? 0 : length)).c_str());
        // The program and its vertex shader go, but the fragment shader stays because other
        // programs share it.
        GL().DeleteProgram(program);
        GL().DeleteShader(vertex);
        return nullptr;
    }
    TFSkinProgram* built = NewObjectWithLabel<TFSkinProgram>(kMemGfxDevice);
    built->program = program;
    built->vertexShader = vertex;
    if (key.methodKind == kTFMethodUniformBuffer)
    {
        const GLuint block = TF().GetUniformBlockIndex(program, "MtxBlock");
        // For this method boneLocation holds a block index, not a uniform location. The block is
        // tied to binding point 0, where UniformBufferTFMethod binds its buffer.
        built->boneLocation = static_cast<int>(block);
        TF().UniformBlockBinding(program, block, 0);
    }
    else if (key.methodKind == kTFMethodTexture)
    {
        built->boneLocation = GL().GetUniformLocation(program, "bones");
        // Uniform1i writes to the program in use, so this one is made current first. The sampler
        // is set once to unit 0, the unit TextureTFMethod binds.
        UseProgramCached(boundProgram, program);
        GL().Uniform1i(built->boneLocation, 0);
    }
    else
    {
        built->boneLocation = GL().GetUniformLocation(program, "bones");
    }
    // Inputs that the key left out of the shader give -1, for instance in_normal without the
    // normal bit or in_boneWeights with a single bone.
    built->vertexLocation = GL().GetAttribLocation(program, "in_vertex");
    built->normalLocation = GL().GetAttribLocation(program, "in_normal");
    built->tangentLocation = GL().GetAttribLocation(program, "in_tangent");
    built->boneIndicesLocation = GL().GetAttribLocation(program, "in_boneIndices");
    built->boneWeightsLocation = GL().GetAttribLocation(program, "in_boneWeights");
    // Takes one pending GL error and drops it, so a later check does not see it.
    GL().GetError();
    return built;
}
} // namespace

bool TFSkinProgramKey::operator<(const TFSkinProgramKey& other) const
{
    // Every field that changes the shader text or the captured outputs has to take part here;
    // otherwise two different keys would share one program.
    return std::tie(channelMask, bonesPerVertex, methodKind, roundedBoneCount) <
           std::tie(other.channelMask, other.bonesPerVertex, other.methodKind, other.roundedBoneCount);
}

// The names declared here are the ones Build looks up and captures, so the two must change
// together. The bone count is written in as a constant, which is why each rounded count needs its
// own program.
std::string BuildTFSkinVertexShaderText(const TFSkinProgramKey& key)
{
    const bool normal = (key.channelMask & kNormalBit) != 0;
    const bool tangent = (key.channelMask & kTangentBit) != 0;
    std::string text = "#version 300 es\n\nconst int max_bone_count = ";
    text += std::to_string(key.roundedBoneCount);
    text += ";\nconst highp float max_bone_count_inv = 1.0 / float(max_bone_count); \nconst highp float half_texel = "
            "0.5 * max_bone_count_inv; \nin vec3 in_vertex;\n";
    if (normal)
        text += "in vec3 in_normal;\n";
    if (tangent)
        text += "in vec4 in_tangent;\n";
    // Two or four bones per vertex carry indices and weights; any other count is treated as one
    // bone with full influence and no weight input.
    if (key.bonesPerVertex == 2)
        text += "in ivec2 in_boneIndices;\nin vec2  in_boneWeights;\n";
    else if (key.bonesPerVertex == 4)
        text += "in ivec4 in_boneIndices;\nin vec4  in_boneWeights;\n";
    else
        text += "in int in_boneIndices;\n";
    text += "out vec3 out_pos;\n";
    if (normal)
        text += "out vec3 out_normal;\n";
    if (tangent)
        text += "out vec4 out_tangent;\n";
    text += "\n";
    // Each GET_MATRIX variant is left unclosed on purpose: the shared text after the branches adds
    // the fourth vector and the closing parenthesis. For textures, 0.166, 0.5 and 0.833 are the
    // centres of the three texels across, and the half texel centres the row: bone 2 of 40 samples
    // at 0.05 + 0.0125 = 0.0625.
    if (key.methodKind == kTFMethodUniformBuffer)
        text += "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n#define GET_MATRIX(idx) mat4( "
                "Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], Matrices.bones[int(idx)*3 + 2]";
    else if (key.methodKind == kTFMethodTexture)
        // A vertex shader's samplers default to lowp: the bone rows are fetched at full precision.
        text += "uniform highp sampler2D bones;\n#define GET_MATRIX(idx) mat4("
                "textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
                "textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
                "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) ";
    else
        text += "uniform vec4 bones[max_bone_count*3];\n#define GET_MATRIX(idx) mat4( bones[int(idx)*3 + 0], "
                "bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
    text += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    // The first bone is always fetched, and the others only when their weight is above zero.
    // Weights are used as supplied, without being normalised.
    if (key.bonesPerVertex == 2 || key.bonesPerVertex == 4)
    {
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n"
                "\tif(in_boneWeights[1] > 0.0)\n"
                "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.y) * in_boneWeights[1] ;\n ";
        if (key.bonesPerVertex == 4)
            text += "\tif(in_boneWeights[2] > 0.0)\n"
                    "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.z) * in_boneWeights[2] ;\n "
                    "\tif(in_boneWeights[3] > 0.0)\n"
                    "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.w) * in_boneWeights[3] ;\n ";
    }
    else
    {
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    }
    // The matrix is built with the bone rows as its columns, so the vector stands on the left and
    // each result component is its dot product with one row. Swapping the operands would apply the
    // transpose.
    text += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n";
    // With w at 0 the translation in the rows has no effect on directions.
    if (normal)
        text += "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n";
    // Only xyz is transformed; the tangent's w passes through unchanged.
    if (tangent)
        text += "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, "
                "in_tangent.w);\n";
    text += "}\n";
    return text;
}

// The pointer belongs to the cache and is valid until DeleteTFSkinPrograms. It is null when the
// program could not be built, so callers must check.
const TFSkinProgram* GetTFSkinProgram(const TFSkinProgramKey& key, unsigned& boundProgram)
{
    ProgramCache& cache = Cache();
    const auto found = cache.programs.find(key);
    if (found != cache.programs.end())
        return found->second;
    TFSkinProgram* built = Build(key, boundProgram);
    // Failures are stored too, so a key that does not compile logs its error once and is not
    // rebuilt on every skin.
    cache.programs.emplace(key, built);
    return built;
}

void DeleteTFSkinPrograms()
{
    ProgramCache& cache = Cache();
    for (auto& entry : cache.programs)
    {
        // Null entries are failed builds, whose GL objects Build has already deleted.
        if (entry.second == nullptr)
            continue;
        GL().DeleteProgram(entry.second->program);
        GL().DeleteShader(entry.second->vertexShader);
        DeleteObjectWithLabel(entry.second, kMemGfxDevice);
    }
    cache.programs.clear();
    if (cache.fragmentShader != 0)
        GL().DeleteShader(cache.fragmentShader);
    // Back to zero so that the next build compiles a new shader instead of attaching a deleted
    // name.
    cache.fragmentShader = 0;
    ResetTransformFeedbackFunctions();
}
