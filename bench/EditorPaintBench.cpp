#include "editor/ZorbelEditor.h"
#include "processor/ZorbelProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr double tickSeconds = 1.0 / 15.0;

// A full crossing and pause of the rattail, so that the timed ticks see a running editor rather
// than one making its first frames.
constexpr double warmUpSeconds = 100.0;

constexpr int resizeStepPixels = 8;

/** Collects the areas the editor asks to repaint, as a host's window would. */
class RepaintRecorder final : public juce::CachedComponentImage
{
public:
    explicit RepaintRecorder (juce::Component& c) : component (c) {}

    void paint (juce::Graphics& g) override { component.paintEntireComponent (g, true); }
    bool invalidateAll() override
    {
        areas.add (component.getLocalBounds());
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area);
        return true;
    }
    void releaseResources() override {}

    juce::RectangleList<int> areas;

private:
    juce::Component& component;
};

/** The editor in a desktop window at one size, repainted into a software image as a Linux host
    repaints it: only the areas asked for, through JUCE's software renderer.
*/
class PaintedEditor
{
public:
    PaintedEditor (int width, int height)
    {
        editor = std::make_unique<ZorbelEditor> (processor);
        editor->setSize (width, height);
        editor->addToDesktop (0);
        editor->setVisible (true);
        recorder = new RepaintRecorder (*editor);
        editor->setCachedComponentImage (recorder);
        image = juce::Image (juce::Image::RGB, width, height, true, juce::SoftwareImageType());

        juce::Graphics g (image);
        editor->paintEntireComponent (g, true);
    }

    ~PaintedEditor()
    {
        editor->setCachedComponentImage (nullptr);
        editor->removeFromDesktop();
    }

    // One paint clipped to every area asked for, as JUCE's Linux window repaints.
    void repaintAsked()
    {
        for (const auto& area : recorder->areas)
            pixelsRepainted += (double) area.getWidth() * area.getHeight();

        if (! recorder->areas.isEmpty())
        {
            juce::LowLevelGraphicsSoftwareRenderer context (image, {}, recorder->areas);
            juce::Graphics g (context);
            editor->paintEntireComponent (g, true);
        }
        recorder->areas.clear();
    }

    juce::ScopedJuceInitialiser_GUI gui;
    ZorbelProcessor processor;
    std::unique_ptr<ZorbelEditor> editor;
    RepaintRecorder* recorder = nullptr;
    juce::Image image;
    double pixelsRepainted = 0.0;
};

void motionTick (benchmark::State& state)
{
    PaintedEditor painted ((int) state.range (0), (int) state.range (1));
    double t = 0.0;

    if (state.range (2) != 0)
    {
        for (; t < warmUpSeconds; t += tickSeconds)
        {
            painted.editor->advanceMotion (t);
            painted.repaintAsked();
        }
        painted.pixelsRepainted = 0.0;
    }

    // Time runs on through the creatures' whole cycle, so crossings and pauses are both timed.
    for (auto _ : state)
    {
        t += tickSeconds;
        painted.editor->advanceMotion (t);
        painted.repaintAsked();
    }

    state.counters["pixels"] = benchmark::Counter (painted.pixelsRepainted, benchmark::Counter::kAvgIterations);
}

void footswitchChange (benchmark::State& state)
{
    PaintedEditor painted ((int) state.range (0), (int) state.range (1));
    painted.recorder->areas.clear();
    auto& on = *painted.processor.apvts.getParameter ("on");

    for (auto _ : state)
    {
        on.setValueNotifyingHost (on.getValue() > 0.5f ? 0.0f : 1.0f);
        painted.repaintAsked();
    }

    state.counters["pixels"] = benchmark::Counter (painted.pixelsRepainted, benchmark::Counter::kAvgIterations);
}
// One step of a window drag: the editor a few pixels wider or narrower, painted whole.
void resizeStep (benchmark::State& state)
{
    const auto width = (int) state.range (0);
    const auto height = (int) state.range (1);
    PaintedEditor painted (width, height);
    painted.recorder->areas.clear();
    int step = 0;

    for (auto _ : state)
    {
        painted.editor->setSize (width - resizeStepPixels * (++step % 2), height);
        painted.repaintAsked();
    }

    state.counters["pixels"] = benchmark::Counter (painted.pixelsRepainted, benchmark::Counter::kAvgIterations);
}
} // namespace

// Width, height, and whether the editor has run for a while before the timed ticks.
BENCHMARK (motionTick)
    ->Args ({ 960, 854, 0 })->Args ({ 1440, 1281, 0 })
    ->Args ({ 960, 854, 1 })->Args ({ 1440, 1281, 1 })
    ->Unit (benchmark::kMillisecond);
BENCHMARK (footswitchChange)->Args ({ 960, 854 })->Args ({ 1440, 1281 })->Unit (benchmark::kMillisecond);
// Below the face cache's limit, and the largest window, above it.
BENCHMARK (resizeStep)->Args ({ 1440, 1281 })->Args ({ 6000, 5338 })->Unit (benchmark::kMillisecond);
