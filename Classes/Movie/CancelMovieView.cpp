/*
 * Passes a touch's end on to the movie context.
 */
#include "Classes/Movie/CancelMovieView.h"

#include "Classes/Movie/MoviePlayerContext.h"

CancelMovieView::CancelMovieView(const float frame[4], MoviePlayerContext* context, float startTime)
    : m_Frame{frame[0], frame[1], frame[2], frame[3]}, m_Context(context), m_MovieStartTime(startTime)
{
}

void CancelMovieView::TouchesEnded()
{
    RemoveFromSuperview();
    // Stop destroys this view through the context's Finish, so nothing here may use a member after
    // it.
    if (m_Context)
        m_Context->Stop();
}
