# Files compiled on their own, outside their target's batches (see corva_batch_sources): each
# declares a name at file scope (in an unnamed namespace, static, or a macro it leaves defined)
# that another file of the same target also declares, or whose meaning a later file of the batch
# would change, or whose definitions a test program replaces with its own (the linker then must
# not need the file's archive member for another symbol). A helper given a name of its own lets
# its file join the batches again.

# Libraries.
# Every executable links the core for its global allocation operators: in batches, the archive
# member that holds them would bring other files' static initialisers into programs that need
# only the operators (the race tests built with ThreadSanitizer from a few sources of their own
# crashed in one), so none of the core's files is batched.
set_property(TARGET CorvaCore PROPERTY CORVA_UNBATCHED ON)
corva_compile_alone(TARGET CorvaChipDmaBlitter FILES
  DmaBlitterExtended.cpp)
corva_compile_alone(TARGET CorvaTms34010 FILES
  TMS34010FlowOps.cpp
  TMS34010DataOps.cpp
  TMS34010GraphicsOps.cpp)
corva_compile_alone(TARGET CorvaZ80 FILES
  Z80Cpu.cpp)
corva_compile_alone(TARGET CorvaFennowick FILES
  CrossSellManager.cpp)
corva_compile_alone(TARGET CorvaNativeBridges FILES
  AnalyticsEntryPoints.cpp
  DeviceUtilityEntryPoints.cpp
  GameCenterEntryPoints.cpp
  GameCenterMultiplayerEntryPoints.cpp
  AdSpacesEntryPoints.cpp)
corva_compile_alone(TARGET CorvaShellSurfaces FILES
  GlesHelper.cpp)
corva_compile_alone(TARGET CorvaEnginePlatform FILES
  TouchInput.cpp
  MotionSensors.cpp
  GameCenterDelivery.cpp
  GameCenterAchievements.cpp
  GameCenterLeaderboards.cpp
  KeyboardBindings.cpp
  EngineEntryPoints.cpp)
corva_compile_alone(TARGET CorvaVideoSampling FILES
  CMVideoSampling.cpp)
corva_compile_alone(TARGET CorvaPlatform FILES
  AppHost/HeadlessHost.cpp
  ProceduralKit/ProceduralKit.cpp
  MusicLibrary/MediaPicker.cpp
  Alerts/AlertPresenter.cpp)
corva_compile_alone(TARGET CorvaAudioKit FILES
  Effects/ChorusEffect.cpp
  Effects/ReverbNetwork.cpp)
corva_compile_alone(TARGET CorvaPhysicsKit FILES
  Cloth.cpp
  CollisionMesh.cpp
  ContactReporter.cpp
  Controller.cpp
  Joint.cpp
  Scene.cpp
  ShapeGeometry.cpp)
corva_compile_alone(TARGET CorvaAnimation FILES
  AnimationClip.cpp
  AnimationSetBindings.cpp
  AnimationBinder.cpp
  AnimationState.cpp
  AnimationSample.cpp)
corva_compile_alone(TARGET CorvaAnimator FILES
  Tarvolo/Human.cpp
  Tarvolo/TwistSolver.cpp
  Tarvolo/HumanIK.cpp
  Tarvolo/HumanRetarget.cpp
  Tarvolo/HumanPoseBlend.cpp
  Tarvolo/ControllerEvaluation.cpp)
corva_compile_alone(TARGET CorvaAnimatorControllers FILES
  Animator.cpp
  SampleAnimationClip.cpp)
corva_compile_alone(TARGET CorvaAudio FILES
  AudioSource.cpp
  AudioSourceSpatial.cpp)
corva_compile_alone(TARGET CorvaCameraComponent FILES
  RenderLoops/VertexLitRenderLoop.cpp
  RenderLoops/VertexLitDrawState.cpp
  RenderLoops/PrepassRenderLoop.cpp
  RenderLoops/DeferredLights.cpp)
corva_compile_alone(TARGET CorvaLighting FILES
  LightShaderSetup.cpp
  LightmapSetup.cpp)
corva_compile_alone(TARGET CorvaMeshRenderers FILES
  SkinnedMeshRenderer.cpp
  SkinningDeform.cpp)
corva_compile_alone(TARGET CorvaSpriteOutlines FILES
  OutlineSimplification.cpp
  OutlineTessellation.cpp)
corva_compile_alone(TARGET CorvaGfxDevice FILES
  Kernels/SkinningKernels.cpp)
corva_compile_alone(TARGET CorvaGfxDeviceGLES FILES
  GlslGpuProgramGLES.cpp
  FFShaderKey.cpp
  TextureUploadChecks.cpp
  TextureUploadGLES2.cpp
  TextureUploadGLES3.cpp)
corva_compile_alone(TARGET CorvaGfxDeviceGLES30 FILES
  DynamicGLES3VBO.cpp
  TransformFeedbackFunctionsGLES30.cpp
  TransformFeedbackSkinningInfo.cpp)
corva_compile_alone(TARGET CorvaRenderTextures FILES
  RenderBufferManager.cpp)
corva_compile_alone(TARGET CorvaTextures FILES
  PngDecoder.cpp
  ImageEncoders.cpp
  Texture3D.cpp)
corva_compile_alone(TARGET CorvaGUI FILES
  GUIClipStack.cpp
  GUIManager.cpp
  MonoBehaviourGUIHost.cpp
  GUIControls.cpp
  GUIWindows.cpp
  GUIStyleMeasuring.cpp)
corva_compile_alone(TARGET CorvaGUIElements FILES
  GUIText.cpp)
corva_compile_alone(TARGET CorvaCanvas FILES
  Canvas.cpp)
corva_compile_alone(TARGET CorvaMono FILES
  ScriptableObjectCreation.cpp
  MonoScriptCache.cpp
  Serialization/ScriptFieldRoutines.cpp
  Liveness.cpp)
corva_compile_alone(TARGET CorvaNavigation FILES
  OffMeshLink.cpp
  NavMeshObstacle.cpp
  Carving/CarvedTileWriter.cpp)
corva_compile_alone(TARGET CorvaNetwork FILES
  MasterServerHostRow.cpp)
corva_compile_alone(TARGET CorvaParticleCurves FILES
  SegmentedCubic.cpp
  ParticleCurve.cpp)
corva_compile_alone(TARGET CorvaParticles FILES
  ParticleSystemEmission.cpp
  Modules/ForceOverLifetimeModule.cpp
  Modules/ShapeModule.cpp)
corva_compile_alone(TARGET CorvaPhysics FILES
  Collider.cpp
  CapsuleCollider.cpp
  PhysicsQueries.cpp
  CharacterController.cpp
  WheelCollider.cpp)
corva_compile_alone(TARGET CorvaPhysics2D FILES
  Physics2DSettings.cpp
  Rigidbody2D.cpp
  ContactFilter2D.cpp
  PolygonDecomposition2D.cpp
  AnchoredJoint2D.cpp
  HingeJoint2D.cpp
  SliderJoint2D.cpp
  WheelJoint2D.cpp)
corva_compile_alone(TARGET CorvaPlayer FILES
  Loop/PlayerLoop.cpp
  Preload/PreloadLevelOperation.cpp)
corva_compile_alone(TARGET CorvaScriptBindings FILES
  GameObjectBindings.cpp
  AssetBundleCreateRequestBindings.cpp
  MeshBindings.cpp
  AnimationBindings.cpp
  ../Shaders/MaterialBindings.cpp
  ../Camera/Renderers/MeshFilterBindings.cpp
  ../Camera/Renderers/SkinnedMeshRendererBindings.cpp
  ../Camera/Lighting/LightBindings.cpp
  ../Camera/RendererBindings.cpp
  ../Camera/CameraBindings.cpp
  ../Text/FontBindings.cpp
  ../Text/TextGeneratorBindings.cpp
  ../IMGUI/GUIStyleBindings.cpp
  ../IMGUI/GUIElementBindings.cpp
  ../Physics/RigidbodyBindings.cpp
  ../Physics/ColliderBindings.cpp
  ../Physics/CharacterControllerBindings.cpp)
corva_compile_alone(TARGET CorvaSerialize FILES
  PersistentManager/PersistentManagerLoading.cpp
  ObjectCopy/CloneObject.cpp)
corva_compile_alone(TARGET CorvaTerrain FILES
  ImposterRenderTexture.cpp
  DetailRenderer.cpp
  SplatMaterials.cpp)
corva_compile_alone(TARGET CorvaBundleAssembler FILES
  SampleSkinnedMesh.cpp
  SampleNavigation.cpp)

# Test programs, benchmarks and tools.
corva_compile_alone(TARGET M68000Tests FILES
  Tests/M68000InstructionTests.cpp)
corva_compile_alone(TARGET Tms34010Tests FILES
  Tms34010MemoryTests.cpp
  Tms34010TimingTests.cpp)
corva_compile_alone(TARGET CrossPromotionTests FILES
  CrossSellSoundTests.cpp)
corva_compile_alone(TARGET EnginePlatformInputTests FILES
  Tests/SensorsAndControllersTests.cpp)
corva_compile_alone(TARGET MovieGLTests FILES
  Tests/VideoPlayerTests.cpp)
corva_compile_alone(TARGET AudioKitTests FILES
  Tests/Spatial3DTests.cpp
  Tests/DSPUnitTests.cpp
  Tests/EffectUnitTests.cpp
  Tests/SoundSourceTests.cpp
  Tests/SoundCreationTests.cpp)
corva_compile_alone(TARGET NetPeerTests FILES
  Tests/DatabaseMessageTests.cpp)
corva_compile_alone(TARGET PhysicsKitTests FILES
  Tests/ReportTests.cpp
  Tests/MeshTests.cpp
  Tests/WheelTests.cpp
  Tests/JointTests.cpp)
corva_compile_alone(TARGET AnimationClipTests FILES
  Tests/AnimationClipTransferTests.cpp)
corva_compile_alone(TARGET AnimationComponentTests FILES
  Tests/AnimationSampleTests.cpp)
corva_compile_alone(TARGET TarvoloHumanKernelTests FILES
  Tarvolo/Tests/HumanIKTests.cpp
  Tarvolo/Tests/HumanPoseBlendTests.cpp)
corva_compile_alone(TARGET TarvoloStateMachineTests FILES
  Tarvolo/Tests/StateMachineTests.cpp)
corva_compile_alone(TARGET CameraCullBenchmark FILES
  Benchmarks/RenderLoopDispatchBenchmark.cpp)
corva_compile_alone(TARGET RendererTests FILES
  Tests/SceneSettingsTests.cpp)
corva_compile_alone(TARGET CullingBenchmark FILES
  ../Benchmarks/UpdateAllRenderersBenchmark.cpp)
corva_compile_alone(TARGET MeshRendererGLES20Tests FILES
  Tests/LineRendererGLTests.cpp)
corva_compile_alone(TARGET MeshRendererGLES30Tests FILES
  Tests/LineRendererGLTests.cpp)
corva_compile_alone(TARGET CoreComponentRulesTests FILES
  Tests/DestroyObjectTests.cpp)
corva_compile_alone(TARGET CoreGameObjectsTests FILES
  Tests/TransformTests.cpp
  Tests/TransformDormancyTests.cpp)
corva_compile_alone(TARGET CoreHashTests FILES
  Tests/MD5Tests.cpp)
corva_compile_alone(TARGET CoreMathTests FILES
  Tests/AnimationCurveReferenceTests.cpp
  Tests/TriangleStripTests.cpp)
corva_compile_alone(TARGET CoreMathTransferTests FILES
  Tests/AnimationCurveTransferTests.cpp)
corva_compile_alone(TARGET CoreMemoryManagerTests FILES
  Tests/MemoryStressTests.cpp
  Tests/NewDeleteMarksTests.cpp
  Tests/RefusedMarksTests.cpp)
corva_compile_alone(TARGET CoreThreadsTests FILES
  JobSchedulerTests.cpp)
corva_compile_alone(TARGET GfxBatchingTests FILES
  Tests/GfxDeviceBatchingTests.cpp)
corva_compile_alone(TARGET GfxDeviceGLES2Tests FILES
  Tests/FFProgramTests.cpp)
corva_compile_alone(TARGET GfxDeviceGLES3Tests FILES
  Tests/FFProgramTests.cpp)
corva_compile_alone(TARGET TextureUploadGLES2Tests FILES
  Tests/TextureUploadCompressedTests.cpp
  Tests/ImageReadbackTests.cpp)
corva_compile_alone(TARGET TextureUploadGLES3Tests FILES
  Tests/TextureUploadCompressedTests.cpp
  Tests/ImageReadbackTests.cpp)
corva_compile_alone(TARGET GfxDeviceGLES20Tests FILES
  Tests/RenderTargetsGLES20Tests.cpp
  Tests/GLES2VBOTests.cpp)
corva_compile_alone(TARGET GfxDeviceGLES30SceneTests FILES
  Tests/ScreenCaptureGLES30Tests.cpp)
corva_compile_alone(TARGET GfxDeviceGLES30Tests FILES
  Tests/ImmediateModeGLES30Tests.cpp
  Tests/GfxDeviceGLES30Tests.cpp)
corva_compile_alone(TARGET GfxKernelTests FILES
  Tests/KernelDispatchTests.cpp)
corva_compile_alone(TARGET GraphicsTextureTests FILES
  Tests/ImageCodecTests.cpp
  Tests/TextureSerializeTests.cpp)
corva_compile_alone(TARGET RenderTextureTests FILES
  Tests/RenderBufferManagerTests.cpp)
corva_compile_alone(TARGET GUIElementTests FILES
  Tests/GUITextTests.cpp)
corva_compile_alone(TARGET GUIGLES20Tests FILES
  Tests/GUIStyleGLTests.cpp)
corva_compile_alone(TARGET GUIGLES30Tests FILES
  Tests/GUIStyleGLTests.cpp)
corva_compile_alone(TARGET GUITests FILES
  Tests/GUIWindowsTests.cpp)
corva_compile_alone(TARGET IMGUITests FILES
  Tests/GUIEventQueueTests.cpp)
corva_compile_alone(TARGET ScriptSerializationTests FILES
  Serialization/Tests/ScriptFieldBadInputTests.cpp)
corva_compile_alone(TARGET NavigationTests FILES
  Tests/CrowdSimulationTests.cpp
  Tests/NavMeshObstacleTests.cpp
  Tests/CarveGeometryTests.cpp
  Tests/OffMeshLinkTests.cpp)
corva_compile_alone(TARGET ParticleSystemTests FILES
  Tests/ParticleGatherTests.cpp
  Tests/ParticleSimulationTests.cpp
  Tests/ParticleShapeTests.cpp
  Tests/ParticleWindAndSubEmitterTests.cpp
  Tests/ParticleCollisionTests.cpp)
corva_compile_alone(TARGET PhysicsTests FILES
  Tests/CharacterControllerTests.cpp
  Tests/SkinnedClothTests.cpp)
corva_compile_alone(TARGET Physics2DTests FILES
  Tests/Rigidbody2DTests.cpp
  Tests/Collider2DTests.cpp
  Tests/Physics2DQueryTests.cpp
  Tests/Joint2DTests.cpp)
corva_compile_alone(TARGET PlayerWebStreamTests FILES
  WebStream/Tests/DiskCacheStreamTests.cpp)
corva_compile_alone(TARGET PlayerLevelTests FILES
  Tests/LevelTestSupport.cpp
  ../Startup/Tests/PlayerStateTests.cpp)
corva_compile_alone(TARGET EngineClassBindingsTests FILES
  Tests/MathBindingsTests.cpp
  Tests/QueryRecordLayoutTests.cpp
  Tests/FontAndGraphicsLayoutTests.cpp)
corva_compile_alone(TARGET SerializeTransfersTests FILES
  TypeTree/Tests/TypeTreeTests.cpp
  Transfers/Tests/BlobWriteTransferTests.cpp)
corva_compile_alone(TARGET SerializedFileFuzzer FILES
  ../Text/Fuzz/FontFileFuzzClasses.cpp
  ../IMGUI/Fuzz/GUIElementFuzzClasses.cpp
  ../IMGUI/Canvas/Fuzz/CanvasFuzzClasses.cpp
  ../Audio/Fuzz/AudioFuzzClasses.cpp)
corva_compile_alone(TARGET LumacrestSheetsAndStateTests FILES
  TexEnvTests.cpp
  ShaderStateTests.cpp)
corva_compile_alone(TARGET ShaderAssetTests FILES
  ScriptMapperTests.cpp)
corva_compile_alone(TARGET TerrainTests FILES
  Tests/PatchMeshTests.cpp
  Tests/TreeRendererTests.cpp)
corva_compile_alone(TARGET arcade-run FILES
  Machines/DunveloRun.cpp
  Machines/KovixRun.cpp
  Machines/MorbrelRun.cpp
  Machines/OstrakRun.cpp
  Machines/PlenzoRun.cpp
  Machines/QuendalRun.cpp
  Machines/SaldrinRun.cpp
  Machines/SkyraxRun.cpp
  Machines/TrovelRun.cpp
  Machines/VelgardRun.cpp)
corva_compile_alone(TARGET PoseViewTests FILES
  PoseHumanScene.cpp
  PoseRig.cpp)
corva_compile_alone(TARGET pose-view FILES
  PoseHumanScene.cpp
  PoseRig.cpp)
