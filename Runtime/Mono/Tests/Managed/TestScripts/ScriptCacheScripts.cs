// One class per row of the method-cache signature table, and the classes a cache rejects.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

namespace CacheRows
{
    public class StartCoroutine : MonoBehaviour { IEnumerator Start() { yield return null; } }
    public class StartPlain : MonoBehaviour { void Start() {} }
    public class UpdateCoroutine : MonoBehaviour { IEnumerator Update() { yield return null; } }
    public class UpdateWithInt : MonoBehaviour { void Update(int frame) {} }
    public class RenderImageTextures : MonoBehaviour { void OnRenderImage(Texture a, Texture b) {} }
    public class RenderImageOne : MonoBehaviour { void OnRenderImage(RenderTexture a) {} }
    public class RenderImageWrong : MonoBehaviour { void OnRenderImage(RenderTexture a, Mesh b) {} }
    public class NetworkViewOne : MonoBehaviour { void OnSerializeNetworkView(BitStream s) {} }
    public class NetworkViewTwo : MonoBehaviour { void OnSerializeNetworkView(BitStream s, NetworkMessageInfo i) {} }
    public class NetworkViewThree : MonoBehaviour { void OnSerializeNetworkView(BitStream s, NetworkMessageInfo i, int x) {} }
    public class AudioFilter : MonoBehaviour { void OnAudioFilterRead(float[] data, int channels) {} }
    public class MessageObject : MonoBehaviour { void OnJointBreak(object force) {} void OnTriggerEnter(object other) {} }
    public class MessageFloat : MonoBehaviour { void OnJointBreak(float force) {} }
    public class MessageWrongType : MonoBehaviour { void OnJointBreak(string force) {} }
    public class MessageNoParameter : MonoBehaviour { void OnBecameVisible(int x) {} }
    public class MessageTwo : MonoBehaviour { void OnBecameVisible(int x, int y) {} }
    public class MessageBaseClass : MonoBehaviour { void OnTriggerEnter(Component other) {} }
    public class MessageWrongEngineClass : MonoBehaviour { void OnTriggerEnter(Transform other) {} }
    public class HiddenBase : MonoBehaviour { public void Update() {} }
    public class Hiding : HiddenBase { public new void Update() {} }
    public class Overloads : MonoBehaviour { void Awake() {} void Awake(int x) {} }
    public abstract class AbstractGeneric<T> : MonoBehaviour {}
    public abstract class Abstract : MonoBehaviour {}
    public class OpenGeneric<T> : MonoBehaviour {}
    public class ClosedGeneric : MonoBehaviour { public OpenGeneric<int> field; }
    public class NotAScript {}
    public class Asset : ScriptableObject { void OnEnable() {} }
    public class Shared : MonoBehaviour { void Update() {} }
}
