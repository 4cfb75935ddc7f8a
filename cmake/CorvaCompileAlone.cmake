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
