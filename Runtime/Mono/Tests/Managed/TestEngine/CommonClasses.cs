// Empty stand-ins for the common classes and methods the host looks up by name.
using System;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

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
    public sealed class WaitForSeconds { internal float m_Seconds; public WaitForSeconds(float seconds) { m_Seconds = seconds; } }
    public sealed class WaitForFixedUpdate {}
    public sealed class WaitForEndOfFrame {}
    public struct CharacterInfo {}
    public sealed class Font : Object { static void InvokeFontTextureRebuildCallback_Internal() {} }
    public partial class AsyncOperation {}
    public sealed partial class AssetBundleCreateRequest : AsyncOperation {}
    public sealed class AssetBundleRequest : AsyncOperation {}
    public sealed class ResourceRequest : AsyncOperation {}
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Coroutine
    {
        internal IntPtr m_Ptr = IntPtr.Zero;
        public IntPtr Record() { return m_Ptr; }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void ReleaseCoroutine();
        ~Coroutine() { ReleaseCoroutine(); }
    }
    public sealed class Event { static void Internal_MakeMasterEventCurrent() {} }
    public interface ISerializationCallbackReceiver { void OnBeforeSerialize(); void OnAfterDeserialize(); }
    public sealed class TextGenerator {}
    public struct Keyframe {}
    public partial struct BoneWeight {}
    public sealed class SetupCoroutine
    {
        // A one-argument call whose argument the engine could not convert: reflection converts it.
        static int invokeMemberCalls;
        public static int InvokeMemberCalls() { return invokeMemberCalls; }
        static object InvokeMember(object behaviour, string name, object variable)
        {
            ++invokeMemberCalls;
            object[] args = variable != null ? new object[] { variable } : null;
            return behaviour.GetType().InvokeMember(name, BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance
                | BindingFlags.Static | BindingFlags.InvokeMethod, null, behaviour, args, null, null, null);
        }
        static void InvokeStatic() {}
    }
    [AttributeUsage(AttributeTargets.Class, AllowMultiple = true)]
    public sealed class RequireComponent : Attribute { public Type m_Type0; public RequireComponent(Type t) { m_Type0 = t; } }
    public sealed class AttributeHelperEngine
    {
        static bool CheckIsEditorScript(Type t) { return false; }
        static Type[] GetRequiredComponents(Type t)
        {
            var found = new System.Collections.Generic.List<Type>();
            foreach (RequireComponent r in t.GetCustomAttributes(typeof(RequireComponent), true))
                found.Add(r.m_Type0);
            return found.Count > 0 ? found.ToArray() : null;
        }
        static Type GetParentTypeDisallowingMultipleInclusion(Type t) { return null; }
    }
    public sealed partial class Application { static void CallLogCallback(string a, string b, int t, bool c) { ForwardedLog(a, b, t); } }
    public sealed class GUIUtility
    {
        // What the GUI pass was told, for the tests; whether an exception counts as the GUI's exit.
        public static string calls = "";
        public static bool exitException;
        public static string Take() { string s = calls; calls = ""; return s; }
        public static void SetExitException(bool exit) { exitException = exit; }
        static void BeginGUI(int skinMode, int instanceID, int layoutType) { calls += "Begin(" + skinMode + "," + instanceID + "," + layoutType + ");"; }
        static void EndGUI(int layoutType) { calls += "End(" + layoutType + ");"; }
        static bool EndGUIFromException(Exception exception) { calls += "EndFromException(" + exception.Message + ");"; return exitException; }
    }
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
    public sealed partial class Display {}
}

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    public sealed partial class GameCenterPlatform {}
}
