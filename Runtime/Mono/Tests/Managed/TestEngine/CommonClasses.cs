// Empty stand-ins for the common classes and methods the host looks up by name.
using System;

namespace CorvaEngine
{
    public struct Vector2 { public float x, y; }
    public partial struct Vector3 { public float x, y, z; }
    public struct Vector4 { public float x, y, z, w; }
    public struct Rect { public float x, y, width, height; }
    public partial struct Quaternion { public float x, y, z, w; }
    public struct Resolution {}
    public struct Particle {}
    public struct Color { public float r, g, b, a; }
    public struct Color32 { public byte r, g, b, a; }
    public sealed class SerializeField : Attribute {}
    public sealed class HideInInspector : Attribute {}
    public sealed class SerializePrivateVariables : Attribute {}
    public sealed class WaitForSeconds {}
    public sealed class WaitForFixedUpdate {}
    public sealed class WaitForEndOfFrame {}
    public struct CharacterInfo {}
    public sealed class Font : Object { static void InvokeFontTextureRebuildCallback_Internal() {} }
    public partial class AsyncOperation {}
    public sealed class AssetBundleCreateRequest : AsyncOperation {}
    public sealed class AssetBundleRequest : AsyncOperation {}
    public sealed class ResourceRequest : AsyncOperation {}
    public sealed class Coroutine { internal IntPtr m_Ptr = IntPtr.Zero; public IntPtr Record() { return m_Ptr; } }
    public sealed class Event { static void Internal_MakeMasterEventCurrent() {} }
    public interface ISerializationCallbackReceiver { void OnBeforeSerialize(); void OnAfterDeserialize(); }
    public sealed class TextGenerator {}
    public struct Keyframe {}
    public struct BoneWeight {}
    public sealed class SetupCoroutine { static void InvokeMember() {} static void InvokeStatic() {} }
    public sealed class AttributeHelperEngine
    {
        static bool CheckIsEditorScript(Type t) { return false; }
        static Type[] GetRequiredComponents(Type t) { return null; }
        static Type GetParentTypeDisallowingMultipleInclusion(Type t) { return null; }
    }
    public sealed partial class Application { static void CallLogCallback(string a, string b, int t, bool c) { ForwardedLog(a, b, t); } }
    public sealed class GUIUtility { static void BeginGUI(int a, int b, int c) {} static void EndGUI(int a) {} }
    public sealed class GUI { static void CallWindowDelegate() {} }
    public sealed class AnimationEvent {}
    public sealed class CacheIndex {}
    public sealed class SendMouseEvents { static void DoSendMouseEvents(int a, int b) {} }
    public sealed class BitStream {}
    public struct NetworkMessageInfo {}
    public struct GradientColorKey {}
    public struct GradientAlphaKey {}
    public struct AnimatorStateInfo {}
    public struct AnimatorTransitionInfo {}
    public partial struct AnimationInfo {}
    public struct SkeletonBone {}
    public struct HumanBone {}
    public struct UIVertex {}
    public struct UICharInfo {}
    public struct UILineInfo {}
    public sealed partial class Display { static void RecreateDisplayList(IntPtr[] n) {} }
}

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    public sealed class GameCenterPlatform {}
    public struct GcScoreData {}
    public struct GcAchievementData {}
    public struct GcAchievementDescriptionData {}
    public struct GcUserProfileData {}
}
