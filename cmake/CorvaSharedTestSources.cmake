# Test support files that many test binaries compile in: each is compiled once here (see
# corva_share_test_source in CorvaBuildSpeed.cmake). A file belongs here when several binaries
# list it and it reads no definition of the binary's own but the GL ES version.
corva_share_test_source(
  Platform/System/Tests/CommandRun.cpp
  Runtime/Core/Objects/Tests/ObjectTestClasses.cpp
  Runtime/Core/GameObjects/Tests/GameObjectTestSupport.cpp
  Runtime/Core/GameObjects/Tests/BehaviourTestSupport.cpp
  Runtime/Core/GameObjects/Tests/ComponentTestSupport.cpp
  Runtime/Core/Managers/Tests/ManagerTestSupport.cpp
  Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.cpp
  Runtime/GfxDevice/GLES/Tests/GLCallRecorder.cpp
  Runtime/GfxDevice/GLES/Tests/TextureDrawBack.cpp
  Runtime/GfxDevice/GLES20/Tests/HeadlessBackBufferGLES20.cpp
  Runtime/GfxDevice/GLES20/Tests/GfxDeviceForTestGLES20.cpp
  Runtime/GfxDevice/GLES30/Tests/GfxDeviceForTestGLES30.cpp
  Runtime/GfxDevice/Tests/RecordingGfxDevice.cpp
  Runtime/Graphics/Tests/TextureRecordingDevice.cpp
  Runtime/Shaders/Tests/ShaderTestSupport.cpp
  Runtime/Mono/Tests/MonoHostTestMain.cpp
  Runtime/Mono/Tests/ScriptWorld.cpp
  Runtime/ScriptBindings/Tests/BindingsTestSupport.cpp
  Runtime/Camera/Tests/TestSceneRenderer.cpp
  Runtime/Camera/Mesh/Tests/MeshTestSupport.cpp
  Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.cpp
  Runtime/Camera/Renderers/Tests/SkinnedMeshRendererTestSupport.cpp
  Runtime/Camera/Lighting/Tests/LightTestSupport.cpp
  Runtime/Camera/RenderLoops/Tests/RenderLoopTestSupport.cpp
  Runtime/Camera/Shadows/Tests/ShadowTestSupport.cpp
  Assets/Editor/EmulationCode/Code/TMS34010/Tests/Tms34010TestRig.cpp)
corva_share_test_source(PER_GLES_API
  Runtime/GfxDevice/GLES/Tests/GLTestContext.cpp
  Runtime/GfxDevice/Tests/GfxDeviceGLTest.cpp
  Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.cpp)
corva_use_shared_test_sources()
