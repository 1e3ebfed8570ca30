#include "processor/OctaveEngine.h"
#include "harness/ReferenceOctaveEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int blocksPerTiming = 16; // keeps the clock's own cost small beside quiet scenes
constexpr int noiseLength = 48000;

enum Mode { up = 0, down = 1, full = 2 };

enum class Scene { active, switchedOff, settledSilence };

double threadSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + 1.0e-9 * static_cast<double> (now.tv_nsec);
}

/** Stereo noise fed through an engine block by block, as a host would. */
template <typename Engine>
class StereoRun
{
public:
    StereoRun (int mode, float octave, Scene scene, OctaveEngine::LaneLevel level = OctaveEngine::widestLaneLevel())
    {
        if constexpr (std::is_same_v<Engine, OctaveEngine>)
            engine.setLaneLevel (level);

        std::mt19937 generator (1234);
        std::uniform_real_distribution<float> distribution (-0.5f, 0.5f);

        for (auto* channel : { &left, &right })
        {
            channel->resize (noiseLength);
            std::generate (channel->begin(), channel->end(), [&] { return distribution (generator); });
        }

        engine.prepare (sampleRate, octave, mode, true);

        runBlocks (noiseLength / blockSize);

        if (scene == Scene::switchedOff)
        {
            engine.setTargets (octave, mode, false);

            runBlocks (10);
        }
        else if (scene == Scene::settledSilence)
        {
            std::fill (left.begin(), left.end(), 0.0f);
            std::fill (right.begin(), right.end(), 0.0f);

            while (! (engine.getChannel (0).settled && engine.getChannel (1).settled))
                runBlocks (1);
        }

        // Switched off the engine leaves the buffer as it is, settled it writes zeros:
        // only an active run needs fresh input each block.
        refill = scene == Scene::active;
    }

    /** Runs blocks and returns the thread CPU time they took, input copies included. */
    double runBlocks (int count)
    {
        const double started = threadSeconds();

        for (int i = 0; i < count; ++i)
        {
            if (position + blockSize > noiseLength)
                position = 0;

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

        return threadSeconds() - started;
    }

private:
    Engine engine;
    std::vector<float> left, right;
    float work[2][blockSize] {};
    int position = 0;
    bool refill = true;
};

double nanosecondsPerSample (double seconds, double samples)
{
    return samples > 0.0 ? 1.0e9 * seconds / samples : 0.0;
}

/** Runs the reference and the fast engine on the same input, alternating block by block so
    that both see the same machine load. Quiet scenes also time the fast engine at Full,
    octave 8, to give their cost as a share of active processing.
*/
void compareEngines (benchmark::State& state, int mode, float octave, Scene scene,
                     OctaveEngine::LaneLevel level = OctaveEngine::widestLaneLevel())
{
    if (level > OctaveEngine::widestLaneLevel())
    {
        state.SkipWithError ("this processor lacks the lane level");
        return;
    }

    StereoRun<ReferenceOctaveEngine> reference (mode, octave, scene);
    StereoRun<OctaveEngine> fast (mode, octave, scene, level);
    std::optional<StereoRun<OctaveEngine>> active;

    if (scene != Scene::active)
        active.emplace (full, 8.0f, Scene::active);

    double referenceSeconds = 0.0, fastSeconds = 0.0, activeSeconds = 0.0;

    for (auto _ : state)
    {
        referenceSeconds += reference.runBlocks (blocksPerTiming);
        fastSeconds += fast.runBlocks (blocksPerTiming);

        if (active)
            activeSeconds += active->runBlocks (blocksPerTiming);
    }

    const auto samples = static_cast<double> (state.iterations()) * blocksPerTiming * blockSize;
    const double fastNs = nanosecondsPerSample (fastSeconds, samples);

    state.counters["reference_ns"] = nanosecondsPerSample (referenceSeconds, samples);
    state.counters["fast_ns"] = fastNs;
    state.counters["speedup"] = fastSeconds > 0.0 ? referenceSeconds / fastSeconds : 0.0;
    state.counters["fast_rt_factor"] = fastSeconds > 0.0 ? samples / sampleRate / fastSeconds : 0.0;
    state.counters["reference_rt_factor"] = referenceSeconds > 0.0 ? samples / sampleRate / referenceSeconds : 0.0;

    if (active)
        state.counters["share_of_full8_pct"] = 100.0 * fastNs / nanosecondsPerSample (activeSeconds, samples);
}
} // namespace

// Times are thread CPU time per stereo sample at 48 kHz; the real-time factor is audio
// seconds per CPU second.
BENCHMARK_CAPTURE (compareEngines, full_octave8, full, 8.0f, Scene::active);
BENCHMARK_CAPTURE (compareEngines, full_octave5, full, 5.0f, Scene::active);
BENCHMARK_CAPTURE (compareEngines, up_octave8, up, 8.0f, Scene::active);
BENCHMARK_CAPTURE (compareEngines, up_octave5, up, 5.0f, Scene::active);
BENCHMARK_CAPTURE (compareEngines, down_octave8, down, 8.0f, Scene::active);
BENCHMARK_CAPTURE (compareEngines, down_octave5, down, 5.0f, Scene::active);
BENCHMARK_CAPTURE (compareEngines, switched_off, full, 8.0f, Scene::switchedOff);
BENCHMARK_CAPTURE (compareEngines, settled_silence, full, 8.0f, Scene::settledSilence);

// The same three modes with the bank's lanes held at each level: scalar, then the baseline
// (SSE2 on x86-64, NEON on arm64), then AVX2.
BENCHMARK_CAPTURE (compareEngines, full_octave8_scalar, full, 8.0f, Scene::active, OctaveEngine::LaneLevel::scalar);
BENCHMARK_CAPTURE (compareEngines, up_octave8_scalar, up, 8.0f, Scene::active, OctaveEngine::LaneLevel::scalar);
BENCHMARK_CAPTURE (compareEngines, down_octave8_scalar, down, 8.0f, Scene::active, OctaveEngine::LaneLevel::scalar);
BENCHMARK_CAPTURE (compareEngines, full_octave8_baseline, full, 8.0f, Scene::active, OctaveEngine::LaneLevel::baseline);
BENCHMARK_CAPTURE (compareEngines, up_octave8_baseline, up, 8.0f, Scene::active, OctaveEngine::LaneLevel::baseline);
BENCHMARK_CAPTURE (compareEngines, down_octave8_baseline, down, 8.0f, Scene::active, OctaveEngine::LaneLevel::baseline);
BENCHMARK_CAPTURE (compareEngines, full_octave8_avx2, full, 8.0f, Scene::active, OctaveEngine::LaneLevel::wide);
BENCHMARK_CAPTURE (compareEngines, up_octave8_avx2, up, 8.0f, Scene::active, OctaveEngine::LaneLevel::wide);
BENCHMARK_CAPTURE (compareEngines, down_octave8_avx2, down, 8.0f, Scene::active, OctaveEngine::LaneLevel::wide);
