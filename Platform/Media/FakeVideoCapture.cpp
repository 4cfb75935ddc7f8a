/*
 * Stands in for a camera: sessions, outputs and inputs are created here, and DeliverFrame pushes a
 * generated frame to the most recently made session. An output with an empty queue name gets the
 * frame directly on the calling thread; a named queue goes through one worker thread shared by all
 * names. m_Mutex guards the task list, the busy and stop flags and the last session. Sessions and
 * outputs call back into their owner when destroyed, so they must go before it does.
 */
#include "Platform/Media/FakeVideoCapture.h"

// Pixels are stored row by row: at width 4, pixel (1, 2) lands at 2 * 4 + 1 = 9. A zero or
// negative size gives an empty frame, and pixel is not called.
FakeVideoCapture::Frame::Frame(int w, int h, const std::function<uint32_t(int x, int y)>& pixel)
    : width(w), height(h), pixels(size_t(w > 0 ? w : 0) * size_t(h > 0 ? h : 0))
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[size_t(y) * size_t(w) + size_t(x)] = pixel(x, y);
}

FakeVideoCapture::Output::~Output()
{
    owner.ForgetOutput(this);
}

void FakeVideoCapture::Output::SetSampleBufferDelegate(CaptureFrameDelegate* d, const std::string& queue)
{
    delegate = d;
    queueName = queue;
    std::lock_guard<std::mutex> lock(owner.m_Mutex);
    // An empty name is recorded as main.
    owner.m_QueuesMade.push_back(queue.empty() ? "main" : queue);
}

FakeVideoCapture::Session::~Session()
{
    owner.ForgetSession(this);
}

FakeVideoCapture::~FakeVideoCapture()
{
    // The worker uses this object's mutex and task list, so it has to finish before they are
    // destroyed.
    StopWorker();
}

std::vector<CaptureDevice*> FakeVideoCapture::VideoDevices()
{
    std::vector<CaptureDevice*> devices;
    for (const std::unique_ptr<Device>& device : m_Devices)
        devices.push_back(device.get());
    return devices;
}

CaptureDeviceInput* FakeVideoCapture::MakeDeviceInput(CaptureDevice& device)
{
    // The cast is unchecked: the device must be one of this class's own Device objects.
    Device& fake = static_cast<Device&>(device);
    return fake.givesInput ? new Input(&fake) : nullptr;
}

CaptureSession* FakeVideoCapture::MakeSession()
{
    Session* session = new Session(*this);
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The newest session replaces the previous one as the receiver of frames.
    m_LastSession = session;
    return session;
}

FakeVideoCapture::Device& FakeVideoCapture::AddDevice(const std::string& name, int position)
{
    // Devices are held by pointer, so the returned reference stays valid as more are added.
    m_Devices.push_back(std::make_unique<Device>());
    m_Devices.back()->name = name;
    m_Devices.back()->position = position;
    return *m_Devices.back();
}

std::vector<std::string> FakeVideoCapture::QueuesMade() const
{
    std::lock_guard<std::mutex> lock(const_cast<std::mutex&>(m_Mutex));
    return m_QueuesMade;
}

void FakeVideoCapture::ForgetSession(Session* session)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Destroying an older session must not detach the newer one.
    if (m_LastSession == session)
        m_LastSession = nullptr;
}

void FakeVideoCapture::ForgetOutput(Output* output)
{
    // A frame already queued for the output waits no longer than its output lives.
    WaitForQueue();
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_LastSession && m_LastSession->output == output)
        m_LastSession->output = nullptr;
}

// True means the frame was delivered or queued; use WaitForQueue to know that a queued one has
// been seen. False means no running session with an output and a delegate.
bool FakeVideoCapture::DeliverFrame(int width, int height, const std::function<uint32_t(int x, int y)>& pixel)
{
    Output* output = nullptr;
    {
        // The lock ends with this block because StartWorker takes the same non-recursive mutex,
        // and a delegate may call back into this object.
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_LastSession || !m_LastSession->running || !m_LastSession->output || !m_LastSession->output->delegate)
            return false;
        output = m_LastSession->output;
    }
    auto frame = std::make_shared<Frame>(width, height, pixel);
    CaptureFrameDelegate* delegate = output->delegate;
    if (output->queueName.empty())
    {
        delegate->DidOutputFrame(*frame);
        return true;
    }
    StartWorker();
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The task shares ownership of the frame, which outlives this call, and keeps the delegate
    // that was set at delivery.
    m_Tasks.push_back([delegate, frame] { delegate->DidOutputFrame(*frame); });
    m_Wake.notify_one();
    return true;
}

void FakeVideoCapture::WaitForQueue()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // A running task has already left the list, so an empty list alone does not mean idle. Waiting
    // from inside a queued task would never end, since that task keeps m_Busy set.
    m_Idle.wait(lock, [&] { return m_Tasks.empty() && !m_Busy; });
}

void FakeVideoCapture::StartWorker()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Worker.joinable())
        return;
    m_Worker = std::thread([this] {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;)
        {
            m_Wake.wait(lock, [&] { return m_Stop || !m_Tasks.empty(); });
            // Stopping does not discard work: tasks still queued run before the thread exits.
            if (m_Tasks.empty() && m_Stop)
                return;
            std::function<void()> task = std::move(m_Tasks.front());
            m_Tasks.pop_front();
            m_Busy = true;
            // Unlocked while the task runs, so that frames can be queued meanwhile and the
            // delegate can use this object.
            lock.unlock();
            task();
            lock.lock();
            m_Busy = false;
            if (m_Tasks.empty())
                m_Idle.notify_all();
        }
    });
}

void FakeVideoCapture::StopWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
        m_Wake.notify_all();
    }
    // Joined outside the lock, which the worker needs in order to wake and leave.
    if (m_Worker.joinable())
        m_Worker.join();
}
