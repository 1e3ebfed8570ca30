// LV2 lets a host make and free plug-in instances on one thread while its UI thread opens and
// closes editors. Each of those starts or stops part of the copy's JUCE; the copy must keep them
// from overlapping. Run under ThreadSanitizer, a race on what they share fails the test.

#include "host/RepeatingThread.h"
#include "lv2host/BundleCopies.h"
#include "lv2host/Lv2Editor.h"
#include "lv2host/Lv2Library.h"
#include "lv2host/ParentWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace
{
constexpr int editorOpenings = 6;
constexpr int showingMs = 30;
constexpr int minimumChurns = 3;
} // namespace

TEST (Lv2Threads, InstancesComeAndGoWhileEditorsOpenAndClose)
{
    BundleCopies copies;
    const auto bundle = copies.add ("only");
    ASSERT_FALSE (bundle.empty());
    Lv2Library library (BundleCopies::libraryIn (bundle));
    ASSERT_TRUE (library.isOpen()) << library.error();
    const ParentWindow window;
    ASSERT_TRUE (window.isOpen()) << "no X display";
    UridMap uris;

    // Editors need an instance to show; it goes last, after every other instance and editor.
    auto shown = std::make_unique<Lv2Instance> (*library.plugin(), bundle, uris);
    ASSERT_TRUE (shown->isValid());

    std::atomic<int> churns { 0 }, failures { 0 };
    auto churn = std::make_unique<RepeatingThread> ([&]
    {
        Lv2Instance passing (*library.plugin(), bundle, uris);
        failures += passing.isValid() && passing.runCleanBlock() ? 0 : 1;
        ++churns;
    });

    for (int opening = 0; opening < editorOpenings; ++opening)
    {
        Lv2Editor editor (*library.editor(), *shown, opening % 2 == 0, window.widget(), uris);
        EXPECT_TRUE (editor.isOpen());
        editor.idleFor (showingMs);
    }
    while (churns.load() < minimumChurns)
        std::this_thread::yield();
    churn.reset();

    EXPECT_EQ (failures.load(), 0);
    shown.reset();
}
