#pragma once

// Placeholder interface until the engine lands: passes audio through untouched.
class OctaveEngine
{
public:
    void prepare (double, float, int, bool) {}
    void setTargets (float, int, bool) {}
    void process (float* const*, int, int) {}
};
