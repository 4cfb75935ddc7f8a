// Turns mouse button 0 and the mouse position into messages for the scene objects under the
// pointer. Three targets are followed side by side, one slot each: the GUI element a camera's GUI
// layer finds (0), the 3D collider a ray from the camera hits (1) and the 2D collider it hits (2).
// The player loop calls DoSendMouseEvents by name once a frame, after the GUI has seen the frame's
// events. Every array is made once; the camera array again only when the camera count changes, so a
// steady frame allocates nothing.
namespace CorvaEngine
{
    public sealed class SendMouseEvents
    {
        // The method names scripts implement to receive each message (listed for script authors
        // in the assembly's README).
        const string kPressed = "PointerPressed";
        const string kClicked = "PointerClicked";
        const string kReleased = "PointerReleased";
        const string kDragged = "PointerDragged";
        const string kEntered = "PointerEntered";
        const string kOver = "PointerOver";
        const string kLeft = "PointerLeft";

        // Layer 2, the built-in "Ignore Raycast" layer, which the pointer never hits.
        const int kIgnoreRaycastLayerBit = 4;

        struct MouseHit
        {
            public GameObject target;
            public Camera camera;

            public MouseHit(GameObject target, Camera camera)
            {
                this.target = target;
                this.camera = camera;
            }

            public void SendMessage(string name)
            {
                target.SendMessage(name, null, SendMessageOptions.DontRequireReceiver);
            }

            // Engine-object tests: a destroyed target or camera makes the record absent.
            public static bool Same(MouseHit a, MouseHit b)
            {
                return a.target == b.target && a.camera == b.camera;
            }

            public static bool IsPresent(MouseHit hit)
            {
                return hit.target != null && hit.camera != null;
            }
        }

        static readonly MouseHit[] m_LastHit = { new MouseHit(), new MouseHit(), new MouseHit() };
        static readonly MouseHit[] m_MouseDownHit = { new MouseHit(), new MouseHit(), new MouseHit() };
        static readonly MouseHit[] m_CurrentHit = { new MouseHit(), new MouseHit(), new MouseHit() };
        static readonly RaycastHit2D[] m_Hit2D = new RaycastHit2D[1];
        static Camera[] m_Cameras;

        static void DoSendMouseEvents(int mouseUsed, int skipRTCameras)
        {
            Vector3 mouse = Input.mousePosition;
            int count = Camera.allCamerasCount;
            if (m_Cameras == null || m_Cameras.Length != count)
                m_Cameras = new Camera[count];
            Camera.GetAllCameras(m_Cameras);

            for (int slot = 0; slot < m_CurrentHit.Length; ++slot)
                m_CurrentHit[slot] = new MouseHit();

            if (mouseUsed == 0)
            {
                foreach (Camera camera in m_Cameras)
                    HitTestCamera(camera, mouse, skipRTCameras);
            }

            for (int slot = 0; slot < m_CurrentHit.Length; ++slot)
                SendEvents(slot, m_CurrentHit[slot]);
        }

        static void HitTestCamera(Camera camera, Vector3 mouse, int skipRTCameras)
        {
            if (skipRTCameras != 0 && camera.targetTexture != null)
                return;
            if (!camera.pixelRect.Contains(mouse))
                return;

            // A later camera with a GUI layer replaces an earlier camera's GUI hit, with nothing too.
            GUILayer layer = (GUILayer)camera.GetComponent(typeof(GUILayer));
            if (layer != null)
            {
                GUIElement element = layer.HitTest(mouse);
                m_CurrentHit[0] = element != null ? new MouseHit(element.gameObject, camera) : new MouseHit();
            }

            int eventMask = camera.eventMask;
            if (eventMask == 0)
                return;

            Ray ray = camera.ScreenPointToRay(mouse);
            float directionZ = ray.direction.z;
            float distance = Mathf.Approximately(0.0f, directionZ)
                                 ? float.PositiveInfinity
                                 : Mathf.Abs((camera.farClipPlane - camera.nearClipPlane) / directionZ);
            int mask = camera.cullingMask & eventMask & ~kIgnoreRaycastLayerBit;
            // Only a camera that clears what earlier cameras drew hides their hits when it has none.
            int clearFlags = camera.clearFlags;
            bool clearsEarlierHits = clearFlags == 1 || clearFlags == 2;

            RaycastHit hit;
            if (Physics.Raycast(ray, out hit, distance + 1.0f, mask))
                m_CurrentHit[1] = new MouseHit(HitObject(hit.rigidbody, hit.collider), camera);
            else if (clearsEarlierHits)
                m_CurrentHit[1] = new MouseHit();

            if (Physics2D.GetRayIntersectionNonAlloc(ray, m_Hit2D, distance, mask) == 1)
                m_CurrentHit[2] = new MouseHit(HitObject(m_Hit2D[0].rigidbody, m_Hit2D[0].collider), camera);
            else if (clearsEarlierHits)
                m_CurrentHit[2] = new MouseHit();
        }

        // A compound body answers for all its colliders, so the body's object is the target.
        static GameObject HitObject(Component body, Component collider)
        {
            if (body != null)
                return body.gameObject;
            return collider != null ? collider.gameObject : null;
        }

        static void SendEvents(int slot, MouseHit hit)
        {
            bool down = Input.GetMouseButtonDown(0);
            bool held = Input.GetMouseButton(0);

            if (down)
            {
                if (MouseHit.IsPresent(hit))
                {
                    m_MouseDownHit[slot] = hit;
                    hit.SendMessage(kPressed);
                }
            }
            else if (!held)
            {
                MouseHit pressed = m_MouseDownHit[slot];
                if (MouseHit.IsPresent(pressed))
                {
                    if (MouseHit.Same(hit, pressed))
                        pressed.SendMessage(kClicked);
                    pressed.SendMessage(kReleased);
                    m_MouseDownHit[slot] = new MouseHit();
                }
            }
            else if (MouseHit.IsPresent(m_MouseDownHit[slot]))
            {
                m_MouseDownHit[slot].SendMessage(kDragged);
            }

            MouseHit last = m_LastHit[slot];
            if (MouseHit.Same(hit, last))
            {
                if (MouseHit.IsPresent(hit))
                    hit.SendMessage(kOver);
            }
            else
            {
                if (MouseHit.IsPresent(last))
                    last.SendMessage(kLeft);
                if (MouseHit.IsPresent(hit))
                {
                    hit.SendMessage(kEntered);
                    hit.SendMessage(kOver);
                }
            }
            m_LastHit[slot] = hit;
        }
    }
}
