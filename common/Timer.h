#pragma once
// Frame-delay timer of the result animation, on the steady clock. The wait sleeps in short
// slices and keeps the window responsive between them, so a stop request is seen promptly.

#include <functional>

class CTimer {
public:
    virtual ~CTimer() = default;

    void Start();
    // Waits until the given number of seconds has passed since Start. Between slices of at
    // most 10 ms pending window events are handled; when stopRequested answers true the
    // wait ends early and the result is false.
    bool WaitUntil(float seconds, const std::function<bool()>& stopRequested = {});
    // Seconds since Start.
    double Elapsed();

    double m_startClock = 0.0; // milliseconds on the steady clock at Start
    double m_nowClock = 0.0;   // the last reading
};
