// Skyboxes drawn on the real GL ES device of the binary and read back at the centre pixel: a
// six-pass shader draws face i with pass i, a one-pass shader samples a cube map of six distinct
// colours with the cube's position, each seen along the six axes by a camera whose far plane is a
// tenth of the cube's size; no material draws nothing and leaves the device's matrices; the camera
// picks its own skybox component's material before the level's and draws only when it clears with
// the skybox.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/Skybox/Skybox.h"
#include "Runtime/Camera/Skybox/SkyboxDrawing.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/DeviceShaderSupport.h"

namespace
{
const float kBlack[4] = {0, 0, 0, 1};

// Face i of the table: +z, -z, +x, -x, +y, -y (direction of the face's centre from the eye).
const Vector3f kFaceDirections[6] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};

// One pass with GLSL for both devices; the body writes "colour" from "uv" (the first texture
// coordinates, three components) and may sample the cube map "_Cube" with SAMPLE_CUBE.
std::string Program(const std::string& fragmentBody, bool cube, bool es3)
{
    const std::string in = es3 ? "in" : "attribute", vary = es3 ? "out" : "varying", fin = es3 ? "in" : "varying";
    std::string body = fragmentBody;
    const std::string sampleCube = es3 ? "texture" : "textureCube";
    for (size_t at; (at = body.find("SAMPLE_CUBE")) != std::string::npos;)
        body.replace(at, 11, sampleCube);
    return std::string("                SubProgram \"") + (es3 ? "gles3" : "gles") + " \" {\n" +
           "                    Bind \"vertex\" Vertex\n                    Bind \"texcoord\" TexCoord0\n" +
           (cube ? "                    SetTexture 0 [_Cube] CUBE 0\n" : "") + "\"" +
           (es3 ? "!!GLES3#version 300 es\n" : "!!GLES\n") + "#ifdef VERTEX\n" + in + " highp vec4 _glesVertex;\n" +
           in + " highp vec4 _glesMultiTexCoord0;\nuniform highp mat4 glstate_matrix_mvp;\n" + vary +
           " highp vec3 uv;\nvoid main()\n{\n    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
           "    uv = _glesMultiTexCoord0.xyz;\n}\n#endif\n#ifdef FRAGMENT\nuniform samplerCube _Cube;\n" +
           fin + " highp vec3 uv;\n" + (es3 ? "out lowp vec4 _glesFragColor;\n" : "") +
           "void main()\n{\n    lowp vec4 colour;\n    " + body + "\n    " + (es3 ? "_glesFragColor" : "gl_FragColor") +
           " = colour;\n}\n#endif\n\"\n                }\n";
}

std::string Pass(const std::string& fragmentBody, bool cube)
{
    return "        Pass { Cull Off ZTest Always ZWrite Off\n            Program \"vp\" {\n" +
           Program(fragmentBody, cube, false) + Program(fragmentBody, cube, true) + "            }\n        }\n";
}

// Pass i writes (40 i + 20, u, v): the face's pass and its texture coordinates show.
std::string SixPassShader()
{
    std::string text = "Shader \"Test/SixPassSky\" {\n    SubShader {\n";
    for (int i = 0; i < 6; ++i)
        text += Pass("colour = vec4(" + std::to_string(40 * i + 20) + ".0 / 255.0, uv.x, uv.y, 1.0);", false);
    return text + "    }\n    Fallback Off\n}\n";
}

std::string CubeShader()
{
    return "Shader \"Test/CubeSky\" {\n    Properties { _Cube (\"Sky\", Cube) = \"white\" { } }\n    SubShader {\n" +
           Pass("colour = SAMPLE_CUBE(_Cube, uv);", true) + "    }\n    Fallback Off\n}\n";
}

// Cube map face order +X, -X, +Y, -Y, +Z, -Z; face f is (30 + 35 f, 220 - 30 f, 17 f + 5).
std::vector<int> CubeFaceColour(int cubeFace)
{
    return {30 + 35 * cubeFace, 220 - 30 * cubeFace, 17 * cubeFace + 5, 255};
}
int CubeFaceOf(const Vector3f& d)
{
    if (d.x > 0.5f)
        return 0;
    if (d.x < -0.5f)
        return 1;
    if (d.y > 0.5f)
        return 2;
    if (d.y < -0.5f)
        return 3;
    return d.z > 0.5f ? 4 : 5;
}

// World to camera for an eye at the origin looking along the direction (camera space looks down -z).
Matrix4x4f LookAlong(const Vector3f& forward)
{
    const Vector3f up = std::fabs(forward.y) > 0.5f ? Vector3f(0, 0, 1) : Vector3f(0, 1, 0);
    const Vector3f right(forward.y * up.z - forward.z * up.y, forward.z * up.x - forward.x * up.z,
                         forward.x * up.y - forward.y * up.x);
    const Vector3f trueUp(right.y * forward.z - right.z * forward.y, right.z * forward.x - right.x * forward.z,
                          right.x * forward.y - right.y * forward.x);
    Matrix4x4f m;
    m.SetIdentity();
    const Vector3f rows[3] = {right, trueUp, Vector3f(-forward.x, -forward.y, -forward.z)};
    for (int r = 0; r < 3; ++r)
    {
        m.Get(r, 0) = rows[r].x;
        m.Get(r, 1) = rows[r].y;
        m.Get(r, 2) = rows[r].z;
    }
    return m;
}

class SkyboxGL : public GfxDeviceGLTest
{
protected:
    void Prepare()
    {
        static const bool registered = [] {
            RegisterShaderClasses();
            RegisterMaterialClass();
            RegisterTextureClasses();
            RegisterRenderTextureClass();
            RegisterCameraClass();
            RegisterRenderSettingsClass();
            Skybox::RegisterClass();
            GameObjectTesting::EnsureEngineInitialized();
            Object::InitializeAllClasses();
            return true;
        }();
        (void)registered;
        SetGfxDevice(device);
        BeginFrame();
    }
    void TearDown() override
    {
        if (device != nullptr)
            for (auto it = objects.rbegin(); it != objects.rend(); ++it)
                DestroySingleObject(*it);
        objects.clear();
        GfxDeviceGLTest::TearDown();
    }
    Corva::Material* MakeMaterial(const std::string& text) { return &ShaderTesting::MakeDeviceMaterial(text, objects); }
    Cubemap* MakeCube()
    {
        Cubemap* cube = CreateCubemapObject();
        objects.push_back(cube);
        EXPECT_TRUE(cube->InitTexture(2, 2, kTexFormatRGBA32, 0, 6));
        uint8_t* data = cube->GetRawImageData();
        for (int face = 0; face < 6; ++face)
            for (int t = 0; t < 4; ++t)
            {
                const std::vector<int> c = CubeFaceColour(face);
                for (int i = 0; i < 4; ++i)
                    *data++ = (uint8_t)c[i];
            }
        cube->UploadTexture(true);
        return cube;
    }
    // A one-eye camera at (5, -3, 2) with a far plane of 1000: the cube (10,000 across) lies far
    // beyond it and shows only through the infinite projection.
    SkyboxCamera OneEye() const
    {
        SkyboxCamera camera;
        camera.position = Vector3f(5, -3, 2);
        camera.nearPlane = 0.3f;
        camera.farPlane = 1000.0f;
        camera.projectionWithNearScaled.SetPerspective(60.0f, 1.0f, 0.003f, 1000.0f);
        return camera;
    }
    void Look(const SkyboxCamera& camera, const Vector3f& direction)
    {
        ResetSceneState(*device, width, height);
        device->Clear(kGfxClearAll, kBlack, 1.0f, 0);
        Matrix4x4f view = LookAlong(direction);
        // The eye at the camera position: the translation is minus the rotated position.
        const Vector3f& p = camera.position;
        for (int r = 0; r < 3; ++r)
            view.Get(r, 3) = -(view.Get(r, 0) * p.x + view.Get(r, 1) * p.y + view.Get(r, 2) * p.z);
        device->SetViewMatrix(&view[0]);
        // The camera's projection as the camera set it up, far plane included.
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, camera.nearPlane, camera.farPlane);
        device->SetProjectionMatrix(projection);
    }
    std::vector<int> Centre() const { return Pixel(width / 2, height / 2); }

    std::vector<Object*> objects;
};

void ExpectNear(const std::vector<int>& expected, const std::vector<int>& actual, int tolerance,
                const std::string& what)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance) << what << " channel " << i;
}
} // namespace

TEST_F(SkyboxGL, SixPassShaderDrawsEachFaceWithItsPass)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Corva::Material* material = MakeMaterial(SixPassShader());
    ASSERT_EQ(6, material->GetPassCount());
    const SkyboxCamera camera = OneEye();
    for (int face = 0; face < 6; ++face)
    {
        Look(camera, kFaceDirections[face]);
        EXPECT_TRUE(RenderSkybox(material, camera));
        // The pass's own red; (u, v) near the face's middle: the pixel centre lies half a pixel off the
        // view axis, 0.0625 in clip space, which is 0.0625 x tan 30 / 2 = 0.018 of the face (4.6 steps).
        const std::vector<int> centre = Centre();
        EXPECT_EQ(40 * face + 20, centre[0]) << "face " << face;
        EXPECT_NEAR(127.5, centre[1], 6.0) << "face " << face;
        EXPECT_NEAR(127.5, centre[2], 6.0) << "face " << face;
    }
}

TEST_F(SkyboxGL, CubeMapShaderDrawsAllFacesInItsOnePass)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Corva::Material* material = MakeMaterial(CubeShader());
    ASSERT_EQ(1, material->GetPassCount());
    ShaderPropertyName cubeName;
    cubeName.Init("_Cube");
    material->SetTexture(cubeName.index, MakeCube());
    const SkyboxCamera camera = OneEye();
    for (int face = 0; face < 6; ++face)
    {
        Look(camera, kFaceDirections[face]);
        const int calls = device->GetFrameStats().GetDrawStats().calls;
        EXPECT_TRUE(RenderSkybox(material, camera));
        EXPECT_GT(device->GetFrameStats().GetDrawStats().calls, calls);
        ExpectNear(CubeFaceColour(CubeFaceOf(kFaceDirections[face])), Centre(), 0, "view " + std::to_string(face));
    }
}

TEST_F(SkyboxGL, SeveralEyesKeepTheProjectionAndTheCubeInsideTheFarPlane)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Corva::Material* material = MakeMaterial(SixPassShader());
    SkyboxCamera camera = OneEye();
    camera.stereo = true;
    Look(camera, kFaceDirections[2]);
    float projectionBefore[16];
    device->GetProjectionMatrix(projectionBefore);
    EXPECT_TRUE(RenderSkybox(material, camera));
    EXPECT_EQ(40 * 2 + 20, Centre()[0]);
    float projectionAfter[16];
    device->GetProjectionMatrix(projectionAfter);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(projectionBefore[i], projectionAfter[i]) << i;
}

TEST_F(SkyboxGL, NoMaterialDrawsNothingAndTheMatricesStay)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Corva::Material* material = MakeMaterial(SixPassShader());
    const SkyboxCamera camera = OneEye();
    for (Corva::Material* m : {(Corva::Material*)nullptr, material})
    {
        Look(camera, kFaceDirections[0]);
        Matrix4x4f world;
        world.SetTRS(Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(2, 2, 2));
        device->SetWorldMatrix(&world[0]);
        float before[3][16], after[3][16];
        device->GetWorldMatrix(before[0]);
        device->GetViewMatrix(before[1]);
        device->GetProjectionMatrix(before[2]);
        const int calls = device->GetFrameStats().GetDrawStats().calls;
        EXPECT_EQ(m != nullptr, RenderSkybox(m, camera));
        device->GetWorldMatrix(after[0]);
        device->GetViewMatrix(after[1]);
        device->GetProjectionMatrix(after[2]);
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(before[k][i], after[k][i]) << (m ? "drawn " : "none ") << k << " " << i;
        if (m == nullptr)
        {
            EXPECT_EQ(calls, device->GetFrameStats().GetDrawStats().calls);
            EXPECT_EQ((std::vector<int>{0, 0, 0, 255}), Centre());
        }
    }
}

TEST_F(SkyboxGL, CameraDrawsItsOwnSkyboxBeforeTheLevelsOnlyWhenClearingWithIt)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Corva::Material* levelSky = MakeMaterial(CubeShader());
    ShaderPropertyName cubeName;
    cubeName.Init("_Cube");
    levelSky->SetTexture(cubeName.index, MakeCube());
    Corva::Material* ownSky = MakeMaterial(SixPassShader());

    Corva::GameObject& holder = GameObjectTesting::MakeGameObject("camera", false);
    auto* camera = static_cast<Camera*>(Object::Produce(Camera::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    camera->ResetToDefaults();
    holder.AddComponentInternal(*camera);
    holder.Activate();
    camera->SetAspect(1.0f);

    auto* settings = static_cast<RenderSettings*>(CreateGameManagerFromCode(RenderSettings::ClassID));
    ASSERT_NE(settings, nullptr);
    objects.push_back(settings);
    SetGlobalManager(kRenderSettingsSlot, settings);

    auto drawn = [&](int expectedResult) {
        ResetSceneState(*device, width, height);
        device->Clear(kGfxClearAll, kBlack, 1.0f, 0);
        device->SetViewMatrix(&camera->GetWorldToCameraMatrix()[0]);
        device->SetProjectionMatrix(camera->GetProjectionMatrix());
        EXPECT_EQ(expectedResult, camera->RenderSkyboxIfNeeded());
        return Centre();
    };

    // The level has none: nothing to draw.
    EXPECT_EQ(nullptr, camera->GetSkyboxMaterial());
    EXPECT_EQ((std::vector<int>{0, 0, 0, 255}), drawn(0));

    // The level's: a camera at rest looks along +z, the cube map's +Z face.
    settings->SetSkyboxMaterial(levelSky);
    EXPECT_EQ(levelSky, camera->GetSkyboxMaterial());
    EXPECT_EQ(CubeFaceColour(4), drawn(1));

    // Other clear flags come back unchanged and draw nothing.
    for (UInt32 flags : {2u, 3u, 4u, 0u, 9u})
    {
        camera->SetClearFlags(flags);
        EXPECT_EQ((std::vector<int>{0, 0, 0, 255}), drawn((int)flags)) << flags;
    }
    camera->SetClearFlags(kCameraClearSkybox);

    // The camera's own enabled skybox component wins; disabled or without material it does not.
    auto* own = static_cast<Skybox*>(Object::Produce(Skybox::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    ASSERT_NE(own, nullptr);
    holder.AddComponentInternal(*own);
    EXPECT_EQ(levelSky, camera->GetSkyboxMaterial());
    own->SetMaterial(ownSky);
    own->SetEnabled(true);
    EXPECT_EQ(ownSky, camera->GetSkyboxMaterial());
    EXPECT_EQ(20, drawn(1)[0]) << "own skybox, +z face";
    own->SetEnabled(false);
    EXPECT_EQ(levelSky, camera->GetSkyboxMaterial());

    SetGlobalManager(kRenderSettingsSlot, nullptr);
    GameObjectTesting::DestroyHierarchy(holder);
}
