// zorbel-editor-snapshots: draws the pedal face with the creatures held at given times and writes
// each picture as a PNG, for a person to look at how they move.
//
//   zorbel-editor-snapshots OUTDIR [WIDTHxHEIGHT@SECONDS]...
//
// Without shots it draws the design size at 0, 8, 30, 55 and 90 s, and 1.5 times the design size
// at 20 s.

#include "editor/ZorbelEditor.h"
#include "processor/ZorbelProcessor.h"

#include <iostream>

namespace
{
// One picture to draw: its pixel size and the time at which motion is frozen.
struct Shot
{
    int width = 0;
    int height = 0;
    double seconds = 0.0;
};

// 1440x1281 is 1.5 times the 960x854 design size.
const Shot defaultShots[] { { 960, 854, 0.0 }, { 960, 854, 8.0 }, { 960, 854, 30.0 },
                            { 960, 854, 55.0 }, { 960, 854, 90.0 }, { 1440, 1281, 20.0 } };

// E.g. "960x854@8" parses to 960, 854 and 8.0. Missing numbers read as 0 and fail the check, and
// text with no '@' is rejected even though it parses.
bool parseShot (const juce::String& text, Shot& shot)
{
    const auto size = text.upToFirstOccurrenceOf ("@", false, false);
    shot = { size.upToFirstOccurrenceOf ("x", false, false).getIntValue(),
             size.fromFirstOccurrenceOf ("x", false, false).getIntValue(),
             text.fromFirstOccurrenceOf ("@", false, false).getDoubleValue() };
    return text.containsChar ('@') && shot.width > 0 && shot.height > 0 && shot.seconds >= 0.0;
}

bool write (ZorbelEditor& editor, const Shot& shot, const juce::File& folder)
{
    // Sets the size first and then freezes the motion at the shot's time, so the picture does not
    // depend on when it is drawn.
    editor.setSize (shot.width, shot.height);
    editor.freezeMotion (shot.seconds);

    juce::Image image (juce::Image::ARGB, shot.width, shot.height, true);
    {
        // The Graphics is scoped so that it is gone before the image is encoded.
        juce::Graphics g (image);
        editor.paintEntireComponent (g, false);
    }

    // E.g. editor-960x854-t8.00s.png, with seconds shown to two decimals.
    const auto file = folder.getChildFile ("editor-" + juce::String (shot.width) + "x" + juce::String (shot.height)
                                           + "-t" + juce::String (shot.seconds, 2) + "s.png");
    // Deleted first because FileOutputStream appends to an existing file.
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
    {
        std::cerr << "zorbel-editor-snapshots: cannot write " << file.getFullPathName() << "\n";
        return false;
    }

    std::cout << file.getFullPathName() << "\n";
    return true;
}

int run (const juce::StringArray& args)
{
    // With no arguments there is no OUTDIR, so it prints usage and exits with 2.
    if (args.isEmpty())
    {
        std::cerr << "usage: zorbel-editor-snapshots OUTDIR [WIDTHxHEIGHT@SECONDS]...\n";
        return 2;
    }

    std::vector<Shot> shots;
    // args[0] is OUTDIR, and every argument after it is a shot. One bad shot exits with 2 before
    // any directory is made.
    for (int i = 1; i < args.size(); ++i)
    {
        Shot shot;
        if (! parseShot (args[i], shot))
        {
            std::cerr << "zorbel-editor-snapshots: a shot is WIDTHxHEIGHT@SECONDS, not " << args[i] << "\n";
            return 2;
        }
        shots.push_back (shot);
    }
    if (shots.empty())
        shots.assign (std::begin (defaultShots), std::end (defaultShots));

    // A relative OUTDIR is taken from the working directory.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (args[0]));
    // This also succeeds when the directory already exists.
    if (! folder.createDirectory())
    {
        std::cerr << "zorbel-editor-snapshots: cannot make " << folder.getFullPathName() << "\n";
        return 1;
    }

    // JUCE is initialised only after the arguments pass. It is declared before the processor and
    // editor, so it is destroyed after them.
    juce::ScopedJuceInitialiser_GUI gui;
    ZorbelProcessor processor;
    ZorbelEditor editor (processor);

    // Stops at the first failed write, and earlier files stay on disk.
    for (const auto& shot : shots)
        if (! write (editor, shot, folder))
            return 1;

    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;
    // Skips the program name.
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);
    return run (args);
}
