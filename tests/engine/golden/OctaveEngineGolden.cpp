// Runs the engine's scripted run at every rate and lane level this processor has, checks each
// against the reference engine (unless told not to), and compares the output hashes with the checked-in golden file.
// A plain program, so that it builds with any compiler and runs on other processors (or under
// an emulator) without the test framework: the golden file is the x86-64 output, and every
// build must give it bit for bit.
#include "engine/EngineScript.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace
{
const char* levelName (OctaveEngine::LaneLevel level)
{
    switch (level)
    {
        case OctaveEngine::LaneLevel::scalar:   return "scalar";
        case OctaveEngine::LaneLevel::baseline: return "baseline";
        case OctaveEngine::LaneLevel::wide:     return "wide";
    }

    return "?";
}
} // namespace

int main (int argc, char** argv)
{
    const std::string withoutReference = "--without-reference";

    if (argc < 2 || argc > 3 || (argc == 3 && argv[2] != withoutReference))
    {
        // Without the reference engine the run takes half the time, for slow emulated runs:
        // the golden file still pins every bit.
        std::cerr << "usage: " << argv[0] << " GOLDEN-FILE [" << withoutReference << "]\n";
        return 2;
    }

    const bool withReference = argc == 2;

    using Level = OctaveEngine::LaneLevel;
    int passed = 0, failed = 0;
    std::string output;

    for (double rate : enginetest::scriptRates)
    {
        std::uint64_t hash = 0;

        for (auto level : { Level::scalar, Level::baseline, Level::wide })
        {
            if (level > OctaveEngine::widestLaneLevel())
                continue;

            const auto run = enginetest::runScript (rate, level, withReference);
            const bool sameAsNarrower = level == Level::scalar || run.outputHash == hash;
            hash = run.outputHash;

            if (run.difference.empty() && sameAsNarrower)
            {
                ++passed;
            }
            else
            {
                ++failed;
                std::cout << rate << " Hz, " << levelName (level) << " lanes: "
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

    std::cout << "engine golden run, widest lanes " << levelName (OctaveEngine::widestLaneLevel()) << ": "
              << passed << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}
