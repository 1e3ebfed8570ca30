// Runs the engine's scripted run at every rate and lane level this processor has, checks each
// against the reference engine (unless told not to), and compares the output hashes with the checked-in golden file.
// A plain program, so that it builds with any compiler and runs on other processors (or under
// an emulator) without the test framework: the golden file is the x86-64 output, and every
// build must give it bit for bit.
#include "engine/EngineScript.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main (int argc, char** argv)
{
    const std::string withoutReference = "--without-reference", widestOnly = "--widest-only";
    bool withReference = true, everyLevel = true, understood = argc >= 2;

    for (int i = 2; i < argc; ++i)
    {
        if (argv[i] == withoutReference)
            withReference = false;
        else if (argv[i] == widestOnly)
            everyLevel = false;
        else
            understood = false;
    }

    if (! understood)
    {
        // Without the reference engine the run takes half the time, for slow emulated runs:
        // the golden file still pins every bit. The widest level alone is the one a new engine
        // chooses by itself, as the plug-in runs it.
        std::cerr << "usage: " << argv[0] << " GOLDEN-FILE [" << withoutReference << "] [" << widestOnly << "]\n";
        return 2;
    }

    using Level = OctaveEngine::LaneLevel;
    int passed = 0, failed = 0;
    std::string output;

    for (auto level : { Level::scalar, Level::baseline, Level::wide })
        if (level > OctaveEngine::widestLaneLevel())
            std::cout << enginetest::laneLevelName (level) << " lanes: skipped, this processor does not run them\n";

    for (double rate : enginetest::scriptRates)
    {
        std::uint64_t hash = 0;
        bool first = true;

        for (auto level : { Level::scalar, Level::baseline, Level::wide })
        {
            if (level > OctaveEngine::widestLaneLevel() || (! everyLevel && level != OctaveEngine::widestLaneLevel()))
                continue;

            const auto run = enginetest::runScript (rate, level, withReference);
            const bool sameAsNarrower = first || run.outputHash == hash;
            hash = run.outputHash;
            first = false;

            if (run.difference.empty() && sameAsNarrower)
            {
                ++passed;
            }
            else
            {
                ++failed;
                std::cout << rate << " Hz, " << enginetest::laneLevelName (level) << " lanes: "
                          << (run.difference.empty() ? "output differs from narrower lanes" : run.difference) << "\n";
            }
        }

        output += enginetest::goldenLine (rate, hash);
    }

    std::ifstream file (argv[1]);
    std::stringstream golden;
    golden << file.rdbuf();

    if (golden.str() == output)
    {
        ++passed;
    }
    else
    {
        ++failed;
        std::cout << "output differs from " << argv[1] << "; this build gives:\n" << output;
    }

    std::cout << "engine golden run, widest lanes " << enginetest::laneLevelName (OctaveEngine::widestLaneLevel()) << ": "
              << passed << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}
