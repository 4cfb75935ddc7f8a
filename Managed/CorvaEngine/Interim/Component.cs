// Interim: a part of a game object, with the calls scripts and the host use.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class Component : Object
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Transform InternalGetTransform();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern GameObject InternalGetGameObject();
        public Transform transform { get { return InternalGetTransform(); } }
        public GameObject gameObject { get { return InternalGetGameObject(); } }
        public extern Component rigidbody { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component camera { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component collider { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component light { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component animation { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component renderer { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component audio { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component guiText { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component guiTexture { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Component GetComponent(Type type);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Component[] GetComponents(Type type);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Array GetComponentsWithCorrectReturnType(Type type);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SendMessage(string methodName, object value, int options);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void BroadcastMessage(string methodName, object value, int options);
    }
}
