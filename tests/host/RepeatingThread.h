#pragma once

#include <atomic>
#include <functional>
#include <thread>

// Runs `body` over and over on its own thread until destroyed, so that a test that leaves early on a
// failed assertion still stops and joins the thread instead of terminating the process.
class RepeatingThread
{
public:
    explicit RepeatingThread (std::function<void()> body);
    ~RepeatingThread();

    RepeatingThread (const RepeatingThread&) = delete;
    RepeatingThread& operator= (const RepeatingThread&) = delete;

private:
    std::atomic<bool> stop { false };
    std::thread thread;
};
