// The on-screen keyboard: the constructor opens it, the finaliser releases the native
// request; the state answers for the device's one keyboard, and neutral values once released.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class TouchScreenKeyboard
    {
        internal IntPtr m_Ptr;

        public TouchScreenKeyboard(string text, int keyboardType, bool autocorrection, bool multiline, bool secure,
                                   bool alert, string textPlaceholder)
        {
            TouchScreenKeyboard_InternalConstructorHelperArguments arguments;
            arguments.keyboardType = (uint)keyboardType;
            arguments.autocorrection = autocorrection ? 1u : 0u;
            arguments.multiline = multiline ? 1u : 0u;
            arguments.secure = secure ? 1u : 0u;
            arguments.alert = alert ? 1u : 0u;
            TouchScreenKeyboard_InternalConstructorHelper(ref arguments, text, textPlaceholder);
        }

        ~TouchScreenKeyboard() { Destroy(); }

        public static TouchScreenKeyboard Open(string text, int keyboardType, bool autocorrection, bool multiline,
                                               bool secure, bool alert, string textPlaceholder)
        {
            return new TouchScreenKeyboard(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder);
        }

        public static TouchScreenKeyboard Open(string text, int keyboardType, bool autocorrection, bool multiline,
                                               bool secure)
        {
            return Open(text, keyboardType, autocorrection, multiline, secure, false, "");
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void TouchScreenKeyboard_InternalConstructorHelper(ref TouchScreenKeyboard_InternalConstructorHelperArguments arguments,
                                                                  string text, string textPlaceholder);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Destroy();
        public extern string text { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public static extern bool hideInput { [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool active { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool done { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool wasCanceled { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
