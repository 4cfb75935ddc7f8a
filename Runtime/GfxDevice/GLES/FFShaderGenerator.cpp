/*
 * Writes GLSL source that reproduces fixed-function vertex and fragment processing for one
 * FFShaderKey. The vertex generator emits declarations, then helper functions, then a main that
 * computes texture coordinates, fog and lighting; the fragment generator runs the texture
 * combiners in unit order, then fog and the alpha test. The two texts are linked together, so
 * varyings must be declared with the same names and types under the same key conditions in both.
 * Each piece of code emitted into main relies on a declaration chosen by an earlier test of the
 * key, and the two tests must stay in step.
 */
#include "Runtime/GfxDevice/GLES/FFShaderGenerator.h"

#include <cstdio>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/GLES/FFShaderKey.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Declarations and the expressions in main both build on these names, so the two cannot drift
// apart.
constexpr const char* kMVP = "glstate_matrix_mvp";
constexpr const char* kModelView = "glstate_matrix_modelview0";
constexpr const char* kInvTransModelView = "glstate_matrix_invtrans_modelview0";

// The two-operand codes are the 7-bit field of a combiner word, so they end at 0x7F; starting the
// others at 0x100 keeps them from colliding.
enum CombinerOperation
{
    kOpReplace = 0,
    kOpModulate = 1,
    kOpAdd = 2,
    kOpAddSigned = 3,
    kOpSubtract = 4,
    kOpDot3 = 6,
    kOpDot3RGBA = 7,
    // The three-operand functions, outside the two-operand range.
    kOpLerp = 0x100,
    kOpMultiplyAdd = 0x101,
    kOpMultiplySubtract = 0x103,
};

std::string Number(int value) { return std::to_string(value); }
std::string TextureMatrix(int unit) { return "glstate_matrix_texture" + Number(unit); }

bool TexGenIs(const FFShaderKey& key, int unit, int mode) { return key.texGen[unit] == mode; }

// A cube unit samples through its texture matrix whatever its matrix bit says, so it is declared too.
bool DeclaresTextureMatrix(const FFShaderKey& key, int unit) { return key.NeedsMatrix(unit) || key.IsCube(unit); }

// Emits the GLSL helpers that main calls for each light. The diffuse argument is the expression
// for the material's diffuse colour: either the vertexColor parameter, which is why every helper
// passes that along, or the material uniform.
void AppendLightingFunctions(std::string& out, const FFShaderKey& key, const std::string& diffuse)
{
    out += "\nvec3 direction(vec4 from, vec4 to)\n";
    out += "{\n";
    // Works on homogeneous points without dividing. With both w at 1 it is to - from: (1,0,0) to
    // (3,0,0) gives (2,0,0). With a light whose w is 0 and a point whose w is 1 it is the light's
    // own xyz.
    out += "    return (to.xyz * from.w - from.xyz * to.w);\n";
    out += "}\n";
    out += "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 vertexColor)\n";
    out += "{\n";
    out += "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n";
    out += "    vec3 color = NdotL * " + diffuse + ".rgb * light.diffuse.rgb;\n";
    if (key.ffFlags & kFFSpecular)
    {
        out += "    if (NdotL > 0.0)\n";
        out += "    {\n";
        // The viewer is taken to lie along +z in eye space for every vertex, so the half vector
        // needs no eye position.
        out += "        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n";
        out += "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n";
        out += "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * "
               "light.diffuse.rgb;\n";
        out += "    }\n";
    }
    out += "    return color;\n";
    out += "}\n";
    out += "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n";
    out += "{\n";
    out += "    vec3 dirToLight = light.position.xyz;\n";
    out += "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n";
    out += "}\n";
    // Shared by the point and spot helpers. The attenuation needs the squared length, so that is
    // taken before the vector is normalized. With atten.z = 0.25 and a distance of 2, att is 1 /
    // (1 + 0.25 * 4) = 0.5.
    const char* const distance = "    vec3 dirToLight = direction(eyePosition, light.position);\n"
                                 "    float distSqr = dot(dirToLight, dirToLight);\n"
                                 "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
                                 "    dirToLight *= inversesqrt(distSqr);\n";
    out += "\nvec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n";
    out += "{\n";
    out += distance;
    out += "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n";
    out += "}\n";
    out += "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n";
    out += "{\n";
    out += distance;
    out += "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n";
    // A linear ramp between the cone's edges: with atten.x = 0.5 and atten.y = 4, a cosine of 0.5
    // gives 0, 0.625 gives 0.5, and 0.75 or more gives 1.
    out += "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n";
    out += "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n";
    out += "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n";
    out += "}\n";
}

// Emits one unit's coordinate code, with cube maps tested first because their varying is a vec3.
// The branches for texgen 1 and 2 use the texture matrix without asking NeedsMatrix, so the key
// must report a matrix for those units or the shader would name an undeclared uniform.
void AppendTexCoord(std::string& out, const FFShaderKey& key, int unit)
{
    const std::string j = Number(unit);
    const std::string matrix = TextureMatrix(unit);
    if (key.IsCube(unit))
    {
        out += "    v_texCoord" + j + " = " + "vec3(" + matrix + " * _glesMultiTexCoord" + j + ");\n";
        // The transformed coordinate just written serves as the normal and is then replaced by the
        // reflection vector. The emitted braces give each unit its own n.
        if (TexGenIs(key, unit, 4))
        {
            out += "{\n";
            out += "    vec3 n = v_texCoord" + j + ".xyz;\n";
            out += "    v_texCoord" + j + " = reflect(eyePosition.xyz * eyePosition.w, n);\n";
            out += "}\n";
        }
    }
    else if (TexGenIs(key, unit, 1))
    {
        out += "{\n";
        out += "    vec3 n = vec3(";
        out += kInvTransModelView;
        out += " * _glesMultiTexCoord" + j + ");\n";
        // Sphere mapping: adding (0,0,1) and dividing by twice the length maps the reflection into
        // the unit square. A reflection of (0,0,1) becomes (0,0,2), m is 1/4, and the coordinate
        // is the centre, (0.5, 0.5).
        out += "    vec3 refl = reflect(normalize(eyePosition.xyz), normalize(n)) + vec3(0,0,1);\n";
        out += "    float m = 1.0 / (2.0 * sqrt(dot(refl, refl)));\n";
        out += "    vec2 texCoord = refl.xy * m + vec2(0.5, 0.5);\n";
        out += "    v_texCoord" + j + " = vec2(" + matrix + " * vec4(texCoord, 0,0));\n";
        out += "}\n";
    }
    else if (TexGenIs(key, unit, 2))
        out += "    v_texGenObjCoord" + j + " = " + "(" + matrix + " * _glesMultiTexCoord" + j + ").xyzw;\n";
    else if (key.NeedsMatrix(unit))
    {
        // The temporary sits directly in main's scope, so its name carries the unit number. A
        // projected unit is divided by w here, per vertex, unlike texgen 2, whose division waits
        // for the fragment shader.
        out += "    vec4 tmpTexCoord" + j + " = (" + matrix + " * _glesMultiTexCoord" + j + ").xyzw;\n";
        out += "    v_texCoord" + j + " = tmpTexCoord" + j;
        out += key.IsProjected(unit) ? ".xy / tmpTexCoord" + j + ".w;\n" : std::string(".xy;\n");
    }
    else
        out += "    v_texCoord" + j + " = _glesMultiTexCoord" + j + ".xy;\n";
}

const char* SourceText(int source)
{
    // Source 2 is not listed because its name depends on the unit; EmitCombinerSource handles it
    // before asking here.
    switch (source)
    {
    case 0: return "prev";
    case 1: return "texture";
    case 3: return "v_color";
    default: return nullptr;
    }
}

const char* ChannelType(int channel) { return channel == kFFChannelColor ? "vec4" : channel == kFFChannelRGB ? "vec3" : "float"; }

std::string Source(int unit, int channel, int modifier, int source)
{
    std::string text;
    EmitCombinerSource(text, unit, channel, modifier, source);
    return text;
}

// The discard condition of each alpha function: the comparison that fails the fragment.
const char* AlphaDiscardOperator(int function)
{
    // Each entry is the opposite of the test's pass condition. Function 5 passes on greater, so it
    // discards on <=: with a reference of 0.5, an alpha of 0.5 is dropped and 0.6 is kept.
    switch (function)
    {
    case 2: return ">=";
    case 3: return "!=";
    case 4: return ">";
    case 5: return "<=";
    case 6: return "==";
    case 7: return "<";
    default: return nullptr;
    }
}
} // namespace

// Appends one operand as a parenthesized vec4 followed by a swizzle that fits the channel.
// Modifier 3 on source 1 for RGB, for example, gives "(vec4(1.0) - texture).aaa".
void EmitCombinerSource(std::string& out, int unit, int channel, int modifier, int source)
{
    out += "(";
    // Modifiers 2 and 3 invert the value. The subtraction is done on the whole vec4 inside the
    // parentheses, so the swizzle after them applies to the inverted result.
    if (modifier == 2 || modifier == 3)
        out += "vec4(1.0) - ";
    if (source == 2)
        out += "_glesTextureEnvColor" + Number(unit);
    else if (const char* text = SourceText(source))
        out += text;
    else
    {
        PrintfToConsole("Error: Unsupported combiner source %d\n", source);
        // An unknown source is logged and replaced by white, which keeps the shader text valid.
        out += "vec4(1.0)";
    }
    out += ")";
    // Modifiers outside 0-3 get no swizzle and leave the bare vec4, whatever the channel.
    if (modifier < 0 || modifier > 3)
        return;
    const bool alpha = modifier == 1 || modifier == 3;
    if (channel == kFFChannelAlpha)
        out += ".a";
    else if (channel == kFFChannelRGB)
        out += alpha ? ".aaa" : ".rgb";
    else
        out += alpha ? ".aaaa" : ".rgba";
}

// Decodes one combiner word and appends the assignment to color. For example 0x01010100 on the RGB
// channel has source1 = 1, source2 = 0, operation 1 and scale 1, which gives "color.rgb =
// (texture).rgb * (prev).rgb;".
void EmitCombinerStage(std::string& out, int unit, uint32_t word, int channel)
{
    const int source2 = static_cast<int>(word & 0x3);
    const int modifier2 = static_cast<int>((word >> 2) & 0x3F);
    const int source1 = static_cast<int>((word >> 16) & 0x3);
    const int modifier1 = static_cast<int>((word >> 18) & 0x3F);
    const int scale = static_cast<int>((word >> 24) & 0xFF);
    int source3 = -1, modifier3 = -1;
    int operation;
    // Bit 15 selects the three-operand layout, where bits 8-14 hold the third source, its modifier
    // and the function instead of an operation code. 0x01018100 on RGB becomes "mix((prev).rgb,
    // (texture).rgb, (texture).a)".
    if (word & 0x8000)
    {
        source3 = static_cast<int>((word >> 8) & 0x3);
        // The low bit is forced on, so the third operand can select alpha (1) or inverted alpha
        // (3) but never a colour.
        modifier3 = 1 | static_cast<int>(((word >> 11) & 0x3) << 1);
        switch ((word >> 13) & 0x3)
        {
        case 0: operation = kOpLerp; break;
        case 1: operation = kOpMultiplyAdd; break;
        case 3: operation = kOpMultiplySubtract; break;
        default:
            LogEngineMessage("Combiner function not supported by OpenGLES, defaulting to LERP!", 0, "", 0, kLogModeError,
                             0, 0);
            operation = kOpLerp;
            break;
        }
    }
    else
    {
        operation = static_cast<int>((word >> 8) & 0x7F);
        if (operation == kOpDot3 || operation == kOpDot3RGBA)
        {
            // A dot product writes all four components in the RGB or whole-colour stage, so the
            // alpha stage emits nothing. An alpha word with another operation still overwrites
            // color.a, since it is emitted after the RGB one.
            if (channel == kFFChannelAlpha)
                return;
            channel = kFFChannelColor;
        }
    }

    const std::string type = ChannelType(channel);
    // Lambdas, so that only the operands an operation uses are built, and an unused bad source is
    // not logged.
    auto s1 = [&] { return Source(unit, channel, modifier1, source1); };
    auto s2 = [&] { return Source(unit, channel, modifier2, source2); };
    auto s3 = [&](int asChannel) { return Source(unit, asChannel, modifier3, source3); };
    std::string expression;
    switch (operation)
    {
    case kOpReplace: expression = s1(); break;
    case kOpModulate: expression = s1() + " * " + s2(); break;
    // Sums and differences are parenthesized so that the scale appended below multiplies the whole
    // result.
    case kOpAdd: expression = "(" + s1() + " + " + s2() + ")"; break;
    case kOpAddSigned: expression = "(" + s1() + " + " + s2() + " - " + type + "(0.5)" + ")"; break;
    case kOpSubtract: expression = "(" + s1() + " - " + s2() + ")"; break;
    // mix returns its first argument at weight 0, so source1 is the value at weight 1: a
    // third-operand alpha of 0.25 gives 0.75 * s2 + 0.25 * s1. The weight is always the scalar
    // alpha form.
    case kOpLerp: expression = "mix(" + s2() + ", " + s1() + ", " + s3(kFFChannelAlpha) + ")"; break;
    case kOpDot3:
        // Operands are unpacked from 0..1 around 0.5, and the factor 4 undoes the halving of both:
        // two operands of (1, 0.5, 0.5) give 4 * 0.25 = 1. Alpha comes from the first operand.
        expression = "vec4(vec3(4.0 * dot(" + Source(unit, kFFChannelRGB, modifier1, source1) + " - vec3(0.5), " +
                     Source(unit, kFFChannelRGB, modifier2, source2) + " - vec3(0.5))), " +
                     Source(unit, kFFChannelAlpha, modifier1, source1) + ")";
        break;
    case kOpDot3RGBA:
        expression = "vec4(4.0 * dot(" + Source(unit, kFFChannelRGB, modifier1, source1) + " - vec3(0.5), " +
                     Source(unit, kFFChannelRGB, modifier2, source2) + " - vec3(0.5)))";
        break;
    case kOpMultiplyAdd: expression = "(" + s1() + " * " + s3(channel) + " + " + s2() + ")"; break;
    case kOpMultiplySubtract: expression = "(" + s1() + " * " + s3(channel) + " - " + s2() + ")"; break;
    default:
    {
        char message[64];
        snprintf(message, sizeof(message), "Error: Unsupported combiner operation %d\n", operation);
        LogEngineMessage(message, 0, "", 0, kLogModeError, 0, 0);
        // Unknown operations are logged and yield a constant of the channel's type, so the shader
        // still compiles.
        expression = type + "(1.0)";
        break;
    }
    }
    out += "        color";
    out += channel == kFFChannelRGB ? ".rgb" : channel == kFFChannelAlpha ? ".a" : "";
    out += " = " + expression;
    if (scale != 1)
        out += " * float(" + Number(scale) + ".0)";
    out += ";\n";
}

// Replaces out with the complete vertex shader. glslVersion picks the attribute and varying
// keywords, while the uniform-buffer capability decides whether matrices are plain uniforms or
// members of a block.
void GenerateFFVertexShader(std::string& out, const FFShaderKey& key, int glslVersion)
{
    const bool uniformBuffers = GetGraphicsCaps().useUniformBuffers;
    const std::string in = glslVersion > 299 ? "in " : "attribute ";
    const std::string varyingOut = glslVersion > 299 ? "out " : "varying ";
    // Members of a uniform block are written without the uniform keyword, because the block
    // carries it.
    const std::string u = uniformBuffers ? " " : "uniform ";
    const bool lighting = key.ffFlags & kFFLighting;
    const int units = key.unitCount < kFFMaxUnits ? key.unitCount : kFFMaxUnits;
    bool anyTexGenEye = false, anySphereMap = false, anyMatrix = false;
    for (int unit = 0; unit < units; ++unit)
    {
        anyTexGenEye = anyTexGenEye || TexGenIs(key, unit, 1) || TexGenIs(key, unit, 4);
        anySphereMap = anySphereMap || TexGenIs(key, unit, 1);
        anyMatrix = anyMatrix || DeclaresTextureMatrix(key, unit);
    }
    // Decides both the declaration of the model-view matrix and that of eyePosition in main. The
    // spot and point calls name eyePosition, so kFFAllLightsDirectional may be set only when every
    // light has type 1.
    const bool needEye = (lighting && key.lightCount > 0 && !(key.ffFlags & kFFAllLightsDirectional)) || anyTexGenEye;
    const bool needInvTrans = anySphereMap;

    out.clear();
    // GLSL requires #version ahead of everything but comments and white space, so it is appended
    // first.
    if (glslVersion > 299)
        out += "#version " + Number(glslVersion) + " es\n";
    if (uniformBuffers)
        out += std::string("uniform ") + "_ffTransform" + " {\n";
    out += "    " + u + "highp mat4 " + kMVP + ";\n";
    if (needEye)
        out += "    " + u + "highp mat4 " + kModelView + ";\n";
    if (needInvTrans)
        out += "    " + u + "highp mat4 " + kInvTransModelView + ";\n";
    if (uniformBuffers)
        out += "};\n";
    out += in + "highp vec4 _glesVertex;\n";
    out += in + "mediump vec3 _glesNormal;\n";
    // The same flag picks the source of vertexColor in main; both places have to change together.
    if (key.ffFlags & kFFNoVertexColor)
        out += "uniform lowp vec4 _glesFFColor;\n";
    else
        out += in + "lowp vec4 _glesColor;\n";
    out += varyingOut + "lowp vec4 v_color;\n";
    if (key.fogMode > 0)
    {
        out += "uniform highp vec4 _glesFogParams;\n";
        out += "uniform lowp vec4 _glesFogColor;\n";
        out += varyingOut + "lowp vec4 _glesFogColorPreMul;\n";
        out += varyingOut + "lowp vec4 _glesFogVar;\n";
    }
    for (int unit = 0; unit < units; ++unit)
    {
        const std::string j = Number(unit);
        out += in + (key.NeedsMatrix(unit) ? "highp" : "mediump") + " vec4 _glesMultiTexCoord" + j + ";\n";
        // The fragment shader repeats this choice of type and name; a mismatch would fail the
        // link.
        out += varyingOut +
               (key.IsCube(unit) ? "highp vec3 v_texCoord" : TexGenIs(key, unit, 2) ? "highp vec4 v_texGenObjCoord" : "mediump vec2 v_texCoord") +
               j + ";\n";
    }
    // The block is opened only when a unit will add a member, because GLSL does not allow an empty
    // uniform block.
    if (anyMatrix)
    {
        if (uniformBuffers)
            out += std::string("uniform ") + "_ffUVTransform" + " {\n";
        for (int unit = 0; unit < units; ++unit)
            if (DeclaresTextureMatrix(key, unit))
                out += u + "highp mat4 " + TextureMatrix(unit) + ";\n";
        if (uniformBuffers)
            out += "};\n";
    }

    // With this flag the vertex colour replaces the material's diffuse and ambient, and also
    // supplies the final alpha.
    const std::string diffuse = (key.ffFlags & kFFColorMaterialAmbientDiffuse) ? "vertexColor" : "_glesFrontMaterial.diffuse";
    if (lighting)
    {
        out += "struct LightModelParameters {\n";
        out += "    vec4 ambient;\n";
        out += "};\n";
        out += "struct MaterialParameters {\n";
        out += "    vec4 emission;\n";
        out += "    vec4 ambient;\n";
        out += "    vec4 diffuse;\n";
        out += "    vec4 specular;\n";
        out += "    float shininess;\n";
        out += "};\n";
        out += "uniform LightModelParameters _glesLightModel;\n";
        out += "uniform MaterialParameters _glesFrontMaterial;\n";
        if (key.lightCount > 0)
        {
            out += "struct LightSourceParameters {\n";
            out += "    vec4 diffuse;\n";
            out += "    vec4 position;\n";
            out += "    vec3 spotDirection;\n";
            out += "    vec4 atten;\n";
            out += "};\n";
            out += std::string("uniform vec4 ") + "glstate_lightmodel_ambient" + ";\n";
            // All four lights' uniforms are declared whatever lightCount is; main reads only those
            // in use, which it caps at the same four.
            for (int light = 0; light < 4; ++light)
            {
                const std::string j = Number(light);
                out += std::string("uniform vec4 ") + "corva_LightColor" + j + ";\n";
                out += std::string("uniform vec4 ") + "corva_LightPosition" + j + ";\n";
                out += std::string("uniform vec4 ") + "corva_SpotDirection" + j + ";\n";
                out += std::string("uniform vec4 ") + "corva_LightAtten" + j + ";\n";
            }
            out += "uniform mat3 _glesNormalMatrix;\n";
            AppendLightingFunctions(out, key, diffuse);
        }
    }

    out += "\nvoid main()\n";
    out += "{\n";
    out += std::string("    gl_Position = ") + kMVP + " * _glesVertex;\n";
    if (key.ffFlags & kFFPoints)
        out += "    gl_PointSize = 1.0;\n";
    out += (key.ffFlags & kFFNoVertexColor) ? "    vec4 vertexColor = _glesFFColor;\n" : "    vec4 vertexColor = _glesColor;\n";
    if (needEye)
        out += std::string("    highp vec4 eyePosition  = ") + kModelView + " * _glesVertex;\n";
    // Runs after eyePosition is declared, since the reflecting texgen modes read it.
    for (int unit = 0; unit < units; ++unit)
        AppendTexCoord(out, key, unit);

    switch (key.fogMode)
    {
    case 3:
        // Mode 3 squares the product before the exponential and mode 2 does not. With a parameter
        // of 0.01 and a z of 200, mode 2 leaves exp2(-2) = 0.25 of the fragment's colour and mode
        // 3 exp2(-4) = 0.0625.
        out += "    float _patchFog = _glesFogParams.x * gl_Position.z;\n";
        out += "    _patchFog = _patchFog * _patchFog;\n";
        break;
    case 2: out += "    float _patchFog = _glesFogParams.y * gl_Position.z;\n"; break;
    default: break;
    }
    // The factor is 1 for no fog and 0 for full fog. Its alpha is set to 1 so that fog leaves the
    // fragment's alpha alone.
    if (key.fogMode == 2 || key.fogMode == 3)
        out += "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n";
    else if (key.fogMode == 1)
        out += "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); _glesFogVar.a = 1.0;\n";
    // Must follow the factor's assignment. Since the factor's alpha is 1, this term's alpha is 0,
    // and the fragment shader only has to multiply and add.
    if (key.fogMode >= 1 && key.fogMode <= 3)
        out += "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";

    if (lighting)
    {
        // Emission plus ambient is the starting colour and is emitted even with no lights; each
        // light then adds to it.
        out += std::string("    vec3 color        = ") +
               ((key.ffFlags & kFFColorMaterialEmission) ? "vertexColor" : "_glesFrontMaterial.emission") + ".rgb + " +
               ((key.ffFlags & kFFColorMaterialAmbientDiffuse) ? "vertexColor" : "_glesFrontMaterial.ambient") +
               ".rgb * _glesLightModel.ambient.rgb;\n";
        if (key.lightCount > 0)
        {
            out += "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
            const int lights = key.lightCount < 4 ? key.lightCount : 4;
            for (int light = 0; light < lights; ++light)
            {
                const std::string j = Number(light);
                out += "    LightSourceParameters light" + j + ";\n";
                out += "    light" + j + ".diffuse = " + "corva_LightColor" + j + ";\n";
                out += "    light" + j + ".position = " + "corva_LightPosition" + j + ";\n";
                out += "    light" + j + ".spotDirection = " + "corva_SpotDirection" + j + ".xyz;\n";
                out += "    light" + j + ".atten = " + "corva_LightAtten" + j + ";\n";
                // Type 0 is a spot light and 1 a directional one; any other value is treated as a
                // point light.
                switch (key.LightType(light))
                {
                case 0: out += "    color += computeSpotLight(light" + j + ", eyePosition, eyeNormal, vertexColor);\n"; break;
                case 1: out += "    color += computeDirLight(light" + j + ", eyeNormal, vertexColor);\n"; break;
                default: out += "    color += computePointLight(light" + j + ", eyePosition, eyeNormal, vertexColor);\n"; break;
                }
            }
        }
        out += "    float alpha = " + diffuse + ".a;\n";
        out += "    v_color = vec4(color, alpha);\n";
    }
    else
        out += "    v_color = vertexColor;\n";
    out += "}\n";
}

// Replaces out with the fragment shader that goes with GenerateFFVertexShader's output. Call both
// with the same key and version, since the varyings declared here have to match the ones written
// there.
void GenerateFFFragmentShader(std::string& out, const FFShaderKey& key, int glslVersion)
{
    const std::string varying = glslVersion > 299 ? "in " : "varying ";
    const char* outName = glslVersion < 300 ? "gl_FragColor" : "_glesFragColor";
    const int units = key.unitCount < kFFMaxUnits ? key.unitCount : kFFMaxUnits;
    // Functions 0 and 8 need no test, so neither the reference uniform nor a discard is emitted.
    const bool alphaTest = key.alphaFunc != 0 && key.alphaFunc != 8;

    out.clear();
    if (glslVersion > 299)
        out += "#version " + Number(glslVersion) + " es\n";
    out += varying + "lowp vec4 v_color;\n";
    if (alphaTest)
        out += "uniform lowp float _glesAlphaTestReference;\n";
    if (key.fogMode > 0)
    {
        out += varying + "lowp vec4 _glesFogColorPreMul;\n";
        out += varying + "lowp vec4 _glesFogVar;\n";
    }
    for (int unit = 0; unit < units; ++unit)
    {
        const std::string j = Number(unit);
        out += varying +
               (key.IsCube(unit) ? "highp vec3 v_texCoord" : TexGenIs(key, unit, 2) ? "highp vec4 v_texGenObjCoord" : "mediump vec2 v_texCoord") +
               j + ";\n";
        out += (key.IsCube(unit) ? "uniform samplerCube u_sampler" : "uniform sampler2D u_sampler") + j + ";\n";
        out += "uniform lowp vec4 _glesTextureEnvColor" + j + ";\n";
    }
    if (glslVersion > 299)
        out += "out lowp vec4 _glesFragColor;\n";
    out += "\nvoid main()\n";
    out += "{\n";
    out += "    lowp vec4 color = v_color;\n";
    // Texgen 2 passes all four components and divides per fragment, which keeps projection correct
    // across a triangle. The local takes the usual v_texCoord name, so the combiner code below
    // needs no special case.
    for (int unit = 0; unit < units; ++unit)
        if (!key.IsCube(unit) && TexGenIs(key, unit, 2))
        {
            const std::string j = Number(unit);
            out += "\thighp vec2 v_texCoord" + j + " = v_texGenObjCoord" + j + ".xy / v_texGenObjCoord" + j + ".w;\n";
        }
    for (int unit = 0; unit < units; ++unit)
    {
        const std::string j = Number(unit);
        // Each combiner gets its own block so that texture and prev can be declared again for the
        // next unit.
        out += "    {\n        /* Combiner " + j + " */\n";
        // In the newer GLSL the variable shares its name with the texture function. That works
        // because a variable's scope starts only after its initializer, and the block's end makes
        // the function visible again.
        out += std::string("        lowp vec4 texture = ") +
               (glslVersion > 299 ? "texture" : key.IsCube(unit) ? "textureCube" : "texture2D") + "(u_sampler" + j +
               ", v_texCoord" + j + ");\n";
        // prev is a copy, so the alpha stage still reads the previous unit's result after the RGB
        // stage has changed color.
        out += std::string("        lowp vec4 prev = ") + (unit > 0 ? "color" : "v_color") + ";\n";
        // Differing words need separate writes to color.rgb and color.a; equal words are emitted
        // once as a vec4 operation.
        if (key.combinerRGB[unit] != key.combinerAlpha[unit])
        {
            EmitCombinerStage(out, unit, key.combinerRGB[unit], kFFChannelRGB);
            EmitCombinerStage(out, unit, key.combinerAlpha[unit], kFFChannelAlpha);
        }
        else
            EmitCombinerStage(out, unit, key.combinerRGB[unit], kFFChannelColor);
        out += "    }\n";
    }
    // Fog is applied once, after the last combiner. With a factor of 0.25 the result is a quarter
    // of color plus the fog colour already weighted by 0.75.
    out += std::string("    ") + outName + (key.fogMode < 1 ? " = color;\n" : " = color * _glesFogVar + _glesFogColorPreMul;\n");
    if (alphaTest)
    {
        // Function 1 (never) discards every fragment; a function outside the table tests nothing.
        const char* discardWhen = key.alphaFunc == 1 ? "" : AlphaDiscardOperator(key.alphaFunc);
        if (discardWhen != nullptr)
        {
            // Without the if line the discard below stands alone and applies to every fragment.
            if (key.alphaFunc != 1)
                out += std::string("    if (color.a ") + discardWhen + "_glesAlphaTestReference)\n";
            out += "        discard;\n";
        }
    }
    out += "}\n";
}
