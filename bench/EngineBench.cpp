#include "processor/OctaveEngine.h"
#include "support/ReferenceOctaveEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int noiseLength = 48000;

enum Mode { up = 0, down = 1, full = 2 };

enum class Scene { active, switchedOff, settledSilence };

/** Stereo noise fed through the engine block by block, as a host would. */
template <typename Engine>
class StereoRun
{
public:
    StereoRun (int mode, float octave, Scene scene)
        : refill (scene == Scene::active)
    {
        std::mt19937 generator (1234);
        std::uniform_real_distribution<float> distribution (-0.5f, 0.5f);

        for (auto* channel : { &left, &right })
        {
            channel->resize (noiseLength);
            std::generate (channel->begin(), channel->end(), [&] { return distribution (generator); });
        }

        engine.prepare (sampleRate, octave, mode, true);

        for (int i = 0; i < noiseLength / blockSize; ++i)
            runBlock();

        if (scene == Scene::switchedOff)
        {
            engine.setTargets (octave, mode, false);

            for (int i = 0; i < 10; ++i)
                runBlock();
        }
        else if (scene == Scene::settledSilence)
        {
            std::fill (left.begin(), left.end(), 0.0f);
            std::fill (right.begin(), right.end(), 0.0f);
            refill = true;

            while (! (engine.getChannel (0).settled && engine.getChannel (1).settled))
                runBlock();

            refill = false;
        }
    }

    void runBlock()
    {
        if (position + blockSize > noiseLength)
            position = 0;

        // Switched off the engine leaves the buffer as it is, settled it writes zeros:
        // only an active run needs fresh input each block.
        if (refill)
        {
            std::copy_n (left.data() + position, blockSize, work[0]);
            std::copy_n (right.data() + position, blockSize, work[1]);
        }

        float* channels[] = { work[0], work[1] };
        engine.process (channels, 2, blockSize);
        benchmark::DoNotOptimize (work);
        position += blockSize;
    }

private:
    Engine engine;
    std::vector<float> left, right;
    float work[2][blockSize] {};
    int position = 0;
    bool refill;
};

// Reference timings by case, so that the fast engine's run can report its speed-up.
std::map<std::string, double> referenceNanoseconds;

template <typename Engine>
void runEngine (benchmark::State& state, std::string caseName, int mode, float octave, Scene scene)
{
    StereoRun<Engine> run (mode, octave, scene);
    const auto started = std::chrono::steady_clock::now();

    for (auto _ : state)
        run.runBlock();

    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - started;
    const auto samples = static_cast<double> (state.iterations()) * blockSize;
    const double nanoseconds = elapsed.count() / samples;

    if constexpr (std::is_same_v<Engine, ReferenceOctaveEngine>)
        referenceNanoseconds[caseName] = nanoseconds;
    else if (const auto reference = referenceNanoseconds.find (caseName); reference != referenceNanoseconds.end())
        state.counters["speedup"] = reference->second / nanoseconds;

    state.counters["ns_per_stereo_sample"] = benchmark::Counter (samples * 1.0e-9,
                                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter (samples / sampleRate, benchmark::Counter::kIsRate);
}

struct Case
{
    const char* name;
    int mode;
    float octave;
    Scene scene;
};

constexpr Case cases[] = {
    { "up_octave5", up, 5.0f, Scene::active },
    { "up_octave8", up, 8.0f, Scene::active },
    { "full_octave5", full, 5.0f, Scene::active },
    { "full_octave8", full, 8.0f, Scene::active },
    { "down_octave5", down, 5.0f, Scene::active },
    { "down_octave8", down, 8.0f, Scene::active },
    { "switched_off", full, 8.0f, Scene::switchedOff },
    { "settled_silence", full, 8.0f, Scene::settledSilence },
};

// Each case runs the reference first, then the fast engine, which reports the ratio.
const bool registered = []
{
    for (const auto& c : cases)
    {
        benchmark::RegisterBenchmark ((std::string ("Reference/") + c.name).c_str(),
                                      runEngine<ReferenceOctaveEngine>, c.name, c.mode, c.octave, c.scene);
        benchmark::RegisterBenchmark ((std::string ("OctaveEngine/") + c.name).c_str(),
                                      runEngine<OctaveEngine>, c.name, c.mode, c.octave, c.scene);
    }

    return true;
}();
} // namespace

