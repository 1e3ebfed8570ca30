#pragma once

#include "processor/OctaveEngine.h"

/** Reaches the engine's per-channel bank operations, which only the block driver calls. */
class OctaveEngineProbe
{
public:
    explicit OctaveEngineProbe (OctaveEngine& engineToProbe) : engine (engineToProbe) {}

    OctaveEngine::ChannelState& channel (int index) { return engine.channels[index]; }

    void setDownVoiceActive (bool active) { engine.downVoiceActive = active; }

    /** Chooses between the widest lanes the processor has and the baseline ones. */
    void setWideLanes (bool wide) { engine.wideLanes = wide; }

    bool usesWideLanes() const { return engine.wideLanes; }

    double processBankSample (int index, double x, double& up)
    {
        return engine.processBankSample (engine.channels[index], x, up);
    }

    void flushDenormals (int index) { OctaveEngine::flushDenormals (engine.channels[index]); }

private:
    OctaveEngine& engine;
};
