#pragma once
// A clear view over the whole window while a movie plays with cancel-on-touch: a touch that ends
// anywhere on it stops the movie.

class MoviePlayerContext;

class CancelMovieView
{
public:
    CancelMovieView(const float frame[4], MoviePlayerContext* context, float startTime);

    void TouchesEnded();
    bool InWindow() const { return m_InWindow; }
    void RemoveFromSuperview() { m_InWindow = false; }
    const float* Frame() const { return m_Frame; }
    float GetMovieStartTime() const { return m_MovieStartTime; }

private:
    float m_Frame[4];
    MoviePlayerContext* m_Context;
    float m_MovieStartTime;
    bool m_InWindow = true;
};
