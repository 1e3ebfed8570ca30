/*
 * Runs a body repeatedly on its own thread until destruction stops and joins it.
 */
#include "host/RepeatingThread.h"

RepeatingThread::RepeatingThread (std::function<void()> body)
    : thread ([this, body = std::move (body)]
      {
          while (! stop.load())
              body();
      })
{
}

RepeatingThread::~RepeatingThread()
{
    stop = true;
    thread.join();
}
