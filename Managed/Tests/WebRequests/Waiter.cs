// The script whose coroutine yields a web request and notes how it came back.
using System.Collections;
using CorvaEngine;

namespace CorvaTests.WebRequests
{
    public class Waiter : MonoBehaviour
    {
        public bool resumed;
        public bool doneWhenResumed;
        public int resumedFrame = -1;

        public IEnumerator Wait(WWW request)
        {
            yield return request;
            resumed = true;
            doneWhenResumed = request.isDone;
            resumedFrame = Time.frameCount;
        }
    }
}
