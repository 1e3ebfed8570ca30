// A small host: loads the built Zorbel.aaxplugin with dlopen and talks to it only through the
// seven exports, as a host on this machine would.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/aax/ZorbelAaxHost.h"

namespace
{
// Packs four characters big-endian, with the first character in the top byte; for example "ABCD"
// gives 0x41424344. The uint8_t cast keeps a high-bit char from sign-extending into the upper
// bytes.
constexpr uint32_t fourCharCode (const char (&code)[5])
{
    return (uint32_t (uint8_t (code[0])) << 24) | (uint32_t (uint8_t (code[1])) << 16)
           | (uint32_t (uint8_t (code[2])) << 8) | uint32_t (uint8_t (code[3]));
}

// These are passed to initialise as the rate and the prepared maximum block; the render test
// deliberately renders blocks both below and above maxBlockSize.
constexpr double sampleRate = 48000.0;
constexpr int32_t maxBlockSize = 512;

// Holds the dlopen handle. entry casts whatever dlsym returns to the requested function-pointer
// type without checking it, so a missing name yields a null pointer; ExportsTheSevenEntryPoints
// checks each name on its own.
struct Library
{
    void* handle = nullptr;

    template <typename Function>
    Function entry (const char* name) const
    {
        return reinterpret_cast<Function> (dlsym (handle, name));
    }
};

// Shared by every test; it is filled by LibraryEnvironment before the first test and closed after
// the last.
Library library;

// The library stays loaded and started for the whole run, as a host keeps it.
class LibraryEnvironment : public ::testing::Environment
{
public:
    // RTLD_NOW resolves every symbol at load, so an unresolved dependency fails here rather than
    // mid-test. RTLD_LOCAL keeps the library's symbols out of the global namespace. Startup must
    // report Ok before any test can use the library.
    void SetUp() override
    {
        library.handle = dlopen (ZORBEL_AAX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE (library.handle, nullptr) << dlerror();
        ASSERT_EQ (library.entry<ZorbelAaxStartupFn> ("ACFStartup")(), ZorbelAaxOk);
    }

    // The order matters: CanUnloadNow must report Ok (no instance or temporary processor left
    // alive) before Shutdown, and dlclose comes last. If SetUp failed to load the library, there
    // is nothing to shut down.
    void TearDown() override
    {
        if (library.handle == nullptr)
            return;
        EXPECT_EQ (library.entry<ZorbelAaxCanUnloadNowFn> ("ACFCanUnloadNow")(), ZorbelAaxOk);
        EXPECT_EQ (library.entry<ZorbelAaxShutdownFn> ("ACFShutdown")(), ZorbelAaxOk);
        EXPECT_EQ (dlclose (library.handle), 0);
    }
};

// Registered during static initialisation, so gtest runs the environment around all tests; gtest
// takes ownership of the object.
[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment (new LibraryEnvironment);

// The description is zero-initialised so unset fields read as zero. The EXPECT lets the test
// continue and report field-by-field mismatches even if registration fails.
ZorbelAaxDescription describe()
{
    ZorbelAaxDescription description {};
    EXPECT_EQ (library.entry<ZorbelAaxRegisterPluginFn> ("ACFRegisterPlugin") (&description), ZorbelAaxOk);
    return description;
}

// Component index 0 is the only one accepted (MakesInstancesOfTheOneRegisteredClass shows index 1
// refused). The class id it reports is then the key the class factory takes to hand back the
// instance function table.
const ZorbelAaxInstanceFunctions& instanceFunctions()
{
    uint32_t classId = 0;
    EXPECT_EQ (library.entry<ZorbelAaxRegisterComponentFn> ("ACFRegisterComponent") (0, &classId), ZorbelAaxOk);
    const ZorbelAaxInstanceFunctions* functions = nullptr;
    EXPECT_EQ (library.entry<ZorbelAaxGetClassFactoryFn> ("ACFGetClassFactory") (classId, &functions), ZorbelAaxOk);
    return *functions;
}

// One plug-in instance, made and destroyed through the class factory.
struct Instance
{
    // Each Instance fetches the function table afresh, creates one plug-in instance through it,
    // and destroys that instance when it goes out of scope; the tests rely on this scoping for the
    // CanUnloadNow checks.
    Instance() : f (instanceFunctions()), handle (f.create()) {}
    ~Instance() { f.destroy (handle); }

    // The -1 seed lies outside the normalised 0 to 1 range the parameters report, so a call that
    // fails to write the value shows up as a wrong number as well as a failed expectation.
    double parameter (const char* id) const
    {
        double value = -1.0;
        EXPECT_EQ (f.getParameter (handle, id, &value), ZorbelAaxOk) << id;
        return value;
    }

    void setParameter (const char* id, double value) { EXPECT_EQ (f.setParameter (handle, id, value), ZorbelAaxOk) << id; }

    // Two calls: the first passes a null buffer to learn the size, the second fills a buffer of
    // that size. The size check afterwards catches a chunk whose length changed between the two
    // calls.
    std::vector<uint8_t> chunk() const
    {
        uint32_t size = 0;
        EXPECT_EQ (f.getChunk (handle, nullptr, &size), ZorbelAaxOk);
        std::vector<uint8_t> data (size);
        EXPECT_EQ (f.getChunk (handle, data.data(), &size), ZorbelAaxOk);
        EXPECT_EQ (size, data.size());
        return data;
    }

    const ZorbelAaxInstanceFunctions& f;
    // Declared after the function table, so that table is bound before create runs in the
    // constructor. It is const, so each Instance destroys exactly the handle it made.
    ZorbelAaxInstance* const handle;
};

// Channels of a test tone, one frequency per channel, rendered block by block.
struct Signal
{
    // Channel c carries a sine at 110 + 55c Hz with amplitude 0.5; for example, channel 1 is 165
    // Hz at 48 kHz. Output starts zeroed, so samples never rendered read as silence.
    Signal (int numChannels, int numSamples) : input ((size_t) numChannels), output ((size_t) numChannels)
    {
        for (size_t channel = 0; channel < input.size(); ++channel)
        {
            for (int i = 0; i < numSamples; ++i)
                input[channel].push_back (0.5f * (float) std::sin (2.0 * M_PI * (110.0 + 55.0 * (double) channel) * i / sampleRate));
            output[channel].assign ((size_t) numSamples, 0.0f);
        }
    }

    // Offsets every channel pointer by start, so consecutive calls with growing start walk through
    // the signal block by block. It returns render's status unchanged so the caller can expect
    // either success or a specific refusal.
    int32_t render (const Instance& instance, int start, int numSamples)
    {
        std::vector<const float*> in;
        std::vector<float*> out;
        for (size_t channel = 0; channel < input.size(); ++channel)
        {
            in.push_back (input[channel].data() + start);
            out.push_back (output[channel].data() + start);
        }
        return instance.f.render (instance.handle, in.data(), out.data(), numSamples);
    }

    std::vector<std::vector<float>> input, output;
};
} // namespace

// All seven entry points must resolve by name. The SDK version query writes the interface version
// through its pointer and refuses a null pointer.
TEST (AaxLibrary, ExportsTheSevenEntryPoints)
{
    for (const auto* name : { "ACFRegisterPlugin", "ACFRegisterComponent", "ACFGetClassFactory", "ACFCanUnloadNow",
                              "ACFStartup", "ACFShutdown", "ACFGetSDKVersion" })
        EXPECT_NE (dlsym (library.handle, name), nullptr) << name;

    uint64_t version = 0;
    EXPECT_EQ (library.entry<ZorbelAaxGetSdkVersionFn> ("ACFGetSDKVersion") (&version), ZorbelAaxOk);
    EXPECT_EQ (version, ZORBEL_AAX_INTERFACE_VERSION);
    EXPECT_EQ (library.entry<ZorbelAaxGetSdkVersionFn> ("ACFGetSDKVersion") (nullptr), ZorbelAaxErrorInvalidArgument);
}

// Registering the plug-in builds a temporary processor to read its description. The CanUnloadNow
// check afterwards shows that processor was destroyed, and a null description pointer is refused.
TEST (AaxDescription, DescribesThePluginValueByValue)
{
    const auto description = describe();

    ASSERT_EQ (description.numNames, 1);
    EXPECT_STREQ (description.names[0], "Zorbel");
    EXPECT_STREQ (description.manufacturer, "Fallowmere Audio");
    EXPECT_STREQ (description.packageDescription, "An analogue-style octave pedal: up, down or both. Free.");
    EXPECT_EQ (description.manufacturerId, fourCharCode ("Fwmr"));
    EXPECT_EQ (description.productId, fourCharCode ("Zrbl"));
    EXPECT_EQ (description.version, 0x000100u);
    EXPECT_EQ (description.category, 0x2000u);
    EXPECT_STREQ (description.pageTableFile, "ZorbelPageTables.xml");
    EXPECT_STREQ (description.effectIdentifier, ZORBEL_AAX_IDENTIFIER);
    EXPECT_EQ (description.wantsMidiInput, 0);
    EXPECT_EQ (description.producesMidiOutput, 0);
    EXPECT_EQ (description.hasEditor, 1);

    // The temporary processor is gone again.
    EXPECT_EQ (library.entry<ZorbelAaxCanUnloadNowFn> ("ACFCanUnloadNow")(), ZorbelAaxOk);
    EXPECT_EQ (library.entry<ZorbelAaxRegisterPluginFn> ("ACFRegisterPlugin") (nullptr), ZorbelAaxErrorInvalidArgument);
}

// One component for each layout the processor accepts: mono to mono and stereo to stereo. This
// matches isBusesLayoutSupported, which takes only mono or stereo with the input equal to the
// output.
TEST (AaxDescription, AnnouncesOneComponentPerAcceptedLayout)
{
    const auto description = describe();

    const ZorbelAaxComponentDescription expected[] {
        { ZorbelAaxStemMono, ZorbelAaxStemMono, fourCharCode ("jcbb"), fourCharCode ("jybb") },
        { ZorbelAaxStemStereo, ZorbelAaxStemStereo, fourCharCode ("jccc"), fourCharCode ("jycc") },
    };
    ASSERT_EQ (description.numComponents, 2);
    for (int index = 0; index < 2; ++index)
    {
        const auto& component = description.components[index];
        SCOPED_TRACE (index);
        EXPECT_EQ (component.inputStem, expected[index].inputStem);
        EXPECT_EQ (component.outputStem, expected[index].outputStem);
        EXPECT_EQ (component.nativeTypeId, expected[index].nativeTypeId);
        EXPECT_EQ (component.audioSuiteTypeId, expected[index].audioSuiteTypeId);
    }
}

// Only the class id from RegisterComponent opens the factory; any other id is unsupported and
// leaves the output pointer null. Two live instances get distinct handles and keep the library
// busy until both are destroyed.
TEST (AaxFactory, MakesInstancesOfTheOneRegisteredClass)
{
    const auto registerComponent = library.entry<ZorbelAaxRegisterComponentFn> ("ACFRegisterComponent");
    const auto getClassFactory = library.entry<ZorbelAaxGetClassFactoryFn> ("ACFGetClassFactory");
    const auto canUnloadNow = library.entry<ZorbelAaxCanUnloadNowFn> ("ACFCanUnloadNow");

    uint32_t classId = 0;
    EXPECT_EQ (registerComponent (1, &classId), ZorbelAaxErrorInvalidArgument);
    EXPECT_EQ (registerComponent (0, nullptr), ZorbelAaxErrorInvalidArgument);

    const ZorbelAaxInstanceFunctions* functions = nullptr;
    EXPECT_EQ (getClassFactory (fourCharCode ("Zrbl"), &functions), ZorbelAaxErrorUnsupported);
    EXPECT_EQ (functions, nullptr);

    {
        const Instance first, second;
        EXPECT_NE (first.handle, second.handle);
        EXPECT_EQ (canUnloadNow(), ZorbelAaxErrorBusy);
    }
    EXPECT_EQ (canUnloadNow(), ZorbelAaxOk);
}

// Defaults are normalised from the processor's layout. Octave 5 in 0 to 10 gives 0.5. Mode index 1
// of three choices gives 1 / (3 - 1) = 0.5. On, which defaults true, gives 1.0. Master bypass
// comes after the processor's three parameters, so index 4 and negative indices are refused.
TEST (AaxParameters, ListsTheProcessorsParametersThenMasterBypass)
{
    struct Expected
    {
        const char* id;
        const char* name;
        double defaultValue;
        int32_t numSteps;
        int32_t isDiscrete;
    };
    const Expected expected[] {
        // A continuous parameter reports as many steps as control surfaces can take.
        { "octave", "Octave", 0.5, 2048, 0 },
        { "mode", "Mode", 0.5, 3, 1 },
        { "on", "On", 1.0, 2, 1 },
        { "masterBypass", "Master Bypass", 0.0, 2, 1 },
    };

    const Instance instance;
    ASSERT_EQ (instance.f.numParameters (instance.handle), 4);
    for (int index = 0; index < 4; ++index)
    {
        SCOPED_TRACE (index);
        ZorbelAaxParameterInfo info {};
        ASSERT_EQ (instance.f.parameterInfo (instance.handle, index, &info), ZorbelAaxOk);
        EXPECT_STREQ (info.id, expected[index].id);
        EXPECT_STREQ (info.name, expected[index].name);
        EXPECT_DOUBLE_EQ (info.defaultValue, expected[index].defaultValue);
        EXPECT_DOUBLE_EQ (instance.parameter (info.id), expected[index].defaultValue);
        EXPECT_EQ (info.numSteps, expected[index].numSteps);
        EXPECT_EQ (info.isDiscrete, expected[index].isDiscrete);
        EXPECT_EQ (info.isAutomatable, 1);
    }

    ZorbelAaxParameterInfo info {};
    EXPECT_EQ (instance.f.parameterInfo (instance.handle, 4, &info), ZorbelAaxErrorInvalidArgument);
    EXPECT_EQ (instance.f.parameterInfo (instance.handle, -1, &info), ZorbelAaxErrorInvalidArgument);
}

// Values are normalised and clamped into 0 to 1, so 1.7 reads back as 1.0 and -3 as 0.0. A NaN is
// refused and leaves the previous value. Ids are case-sensitive ("Octave" is the display name, not
// the id), and unknown or null ids are refused.
TEST (AaxParameters, SetsValuesByIdWithinRange)
{
    Instance instance;

    instance.setParameter ("octave", 0.25);
    EXPECT_NEAR (instance.parameter ("octave"), 0.25, 1e-6);
    instance.setParameter ("mode", 1.0);
    EXPECT_DOUBLE_EQ (instance.parameter ("mode"), 1.0);
    instance.setParameter ("masterBypass", 1.0);
    EXPECT_DOUBLE_EQ (instance.parameter ("masterBypass"), 1.0);

    instance.setParameter ("octave", 1.7);
    EXPECT_DOUBLE_EQ (instance.parameter ("octave"), 1.0);
    instance.setParameter ("octave", -3.0);
    EXPECT_DOUBLE_EQ (instance.parameter ("octave"), 0.0);

    EXPECT_EQ (instance.f.setParameter (instance.handle, "octave", std::nan ("")), ZorbelAaxErrorInvalidArgument);
    EXPECT_DOUBLE_EQ (instance.parameter ("octave"), 0.0);
    EXPECT_EQ (instance.f.setParameter (instance.handle, "Octave", 0.5), ZorbelAaxErrorInvalidArgument);
    EXPECT_EQ (instance.f.setParameter (instance.handle, nullptr, 0.5), ZorbelAaxErrorInvalidArgument);
    double value = 0.0;
    EXPECT_EQ (instance.f.getParameter (instance.handle, "gain", &value), ZorbelAaxErrorInvalidArgument);
}

// The block sizes add up to 512 + 37 + 2048 + 16 = 2613 samples, which fits in the 4096-sample
// signal.
TEST (AaxRender, RendersBlocksOfAnySizeInEachLayout)
{
    struct Layout
    {
        int32_t stem;
        int numChannels;
    };
    // Sizes include one that is no multiple of 16 and one larger than the prepared maximum.
    const int blockSizes[] { 512, 37, 2048, 16 };

    for (const auto layout : { Layout { ZorbelAaxStemMono, 1 }, Layout { ZorbelAaxStemStereo, 2 } })
    {
        SCOPED_TRACE (layout.numChannels);
        const Instance instance;
        ASSERT_EQ (instance.f.initialise (instance.handle, sampleRate, maxBlockSize, layout.stem, layout.stem), ZorbelAaxOk);

        Signal signal (layout.numChannels, 4096);
        const auto original = signal.input;
        auto start = 0;
        for (const auto blockSize : blockSizes)
        {
            ASSERT_EQ (signal.render (instance, start, blockSize), ZorbelAaxOk) << blockSize;
            start += blockSize;
        }

        // Rendering must read the inputs without writing to them. Each output must be finite and
        // keep a mean square above 0.01; for comparison, the 0.5-amplitude input sine has a mean
        // square of 0.125.
        EXPECT_EQ (signal.input, original);
        for (const auto& channel : signal.output)
        {
            auto energy = 0.0;
            for (auto i = 0; i < start; ++i)
            {
                ASSERT_TRUE (std::isfinite (channel[(size_t) i]));
                energy += channel[(size_t) i] * channel[(size_t) i];
            }
            EXPECT_GT (energy / start, 0.01);
        }

        // In place, as a host may ask.
        std::vector<float*> channels;
        for (auto& channel : signal.input)
            channels.push_back (channel.data());
        // The same arrays serve as input and output here, and a zero-length block is accepted as
        // well.
        EXPECT_EQ (instance.f.render (instance.handle, channels.data(), channels.data(), maxBlockSize), ZorbelAaxOk);
        EXPECT_EQ (instance.f.render (instance.handle, channels.data(), channels.data(), 0), ZorbelAaxOk);
    }
}

// Rendering before initialise reports not-initialised. A maximum block of 0 or the stem-count
// value as a stem is refused. Once initialised, a negative length, a null channel pointer, a null
// channel array or a null instance is refused.
TEST (AaxRender, RefusesWhatItCannotRender)
{
    const Instance instance;
    Signal signal (2, maxBlockSize);

    EXPECT_EQ (signal.render (instance, 0, maxBlockSize), ZorbelAaxErrorNotInitialised);
    EXPECT_EQ (instance.f.initialise (instance.handle, sampleRate, 0, ZorbelAaxStemStereo, ZorbelAaxStemStereo),
               ZorbelAaxErrorInvalidArgument);
    EXPECT_EQ (instance.f.initialise (instance.handle, sampleRate, maxBlockSize, ZorbelAaxStemCount, ZorbelAaxStemStereo),
               ZorbelAaxErrorInvalidArgument);

    ASSERT_EQ (instance.f.initialise (instance.handle, sampleRate, maxBlockSize, ZorbelAaxStemStereo, ZorbelAaxStemStereo),
               ZorbelAaxOk);
    EXPECT_EQ (signal.render (instance, 0, -1), ZorbelAaxErrorInvalidArgument);
    const float* inputs[] { signal.input[0].data(), nullptr };
    float* outputs[] { signal.output[0].data(), signal.output[1].data() };
    EXPECT_EQ (instance.f.render (instance.handle, inputs, outputs, maxBlockSize), ZorbelAaxErrorInvalidArgument);
    EXPECT_EQ (instance.f.render (instance.handle, nullptr, outputs, maxBlockSize), ZorbelAaxErrorInvalidArgument);
    EXPECT_EQ (instance.f.render (nullptr, inputs, outputs, maxBlockSize), ZorbelAaxErrorInvalidArgument);
}

// Covers mismatched mono and stereo, no input, and a three-channel stem on both sides. Each
// instance is first initialised successfully, so the final not-initialised render shows that a
// refusal clears the earlier setup.
TEST (AaxRender, RefusesLayoutsTheProcessorDoesNotAccept)
{
    struct Pair
    {
        int32_t input, output;
    };
    for (const auto pair : { Pair { ZorbelAaxStemMono, ZorbelAaxStemStereo }, Pair { ZorbelAaxStemStereo, ZorbelAaxStemMono },
                             Pair { ZorbelAaxStemNone, ZorbelAaxStemStereo }, Pair { ZorbelAaxStemLcr, ZorbelAaxStemLcr } })
    {
        SCOPED_TRACE (std::to_string (pair.input) + " to " + std::to_string (pair.output));
        const Instance instance;
        // A refused layout also undoes an earlier initialisation.
        ASSERT_EQ (instance.f.initialise (instance.handle, sampleRate, maxBlockSize, ZorbelAaxStemMono, ZorbelAaxStemMono),
                   ZorbelAaxOk);
        EXPECT_EQ (instance.f.initialise (instance.handle, sampleRate, maxBlockSize, pair.input, pair.output),
                   ZorbelAaxErrorUnsupported);

        Signal signal (2, maxBlockSize);
        EXPECT_EQ (signal.render (instance, 0, maxBlockSize), ZorbelAaxErrorNotInitialised);
    }
}

// Octave 1.0 is the maximum (10) and mode 1.0 is index 2, Full. The warm-up is 4800 samples, which
// is 75 blocks of 64, or 0.1 s at 48 kHz. Bypass is set at sample 4800, and from sample 4800 + 496
// = 5296 to the end (7872) every output sample must equal its input bit for bit.
TEST (AaxRender, MasterBypassPassesTheInputUntouchedAfterTheFade)
{
    constexpr int blockSize = 64;
    constexpr int warmUpSamples = 4800;
    constexpr int fadeSamples = 496;

    Instance instance;
    instance.setParameter ("octave", 1.0);
    instance.setParameter ("mode", 1.0);
    ASSERT_EQ (instance.f.initialise (instance.handle, sampleRate, maxBlockSize, ZorbelAaxStemStereo, ZorbelAaxStemStereo),
               ZorbelAaxOk);

    Signal signal (2, warmUpSamples + 48 * blockSize);
    auto start = 0;
    for (; start < warmUpSamples; start += blockSize)
        ASSERT_EQ (signal.render (instance, start, blockSize), ZorbelAaxOk);

    instance.setParameter ("masterBypass", 1.0);
    for (; start < (int) signal.input[0].size(); start += blockSize)
        ASSERT_EQ (signal.render (instance, start, blockSize), ZorbelAaxOk);

    for (size_t channel = 0; channel < 2; ++channel)
        for (auto i = (size_t) (warmUpSamples + fadeSamples); i < signal.input[channel].size(); ++i)
            ASSERT_EQ (signal.output[channel][i], signal.input[channel][i]) << "channel " << channel << ", sample " << i;
}

// The chunk starts with the state container's magic number written little-endian, followed by the
// length and the XML text, so it has more than the 8-byte header. A buffer that is too small is
// refused, and size is set to the length actually needed.
TEST (AaxState, ChunkCarriesTheParametersToAnotherInstance)
{
    Instance source;
    source.setParameter ("octave", 0.25);
    source.setParameter ("mode", 1.0);
    source.setParameter ("on", 0.0);
    const auto chunk = source.chunk();

    ASSERT_GT (chunk.size(), 9u);
    EXPECT_EQ (std::memcmp (chunk.data(), "VC2!", 4), 0);

    uint32_t size = 4;
    std::vector<uint8_t> tooSmall (size);
    EXPECT_EQ (source.f.getChunk (source.handle, tooSmall.data(), &size), ZorbelAaxErrorBufferTooSmall);
    EXPECT_EQ (size, chunk.size());

    Instance target;
    ASSERT_EQ (target.f.setChunk (target.handle, chunk.data(), (uint32_t) chunk.size()), ZorbelAaxOk);
    for (const auto* id : { "octave", "mode", "on" })
        EXPECT_DOUBLE_EQ (target.parameter (id), source.parameter (id)) << id;

    // A chunk that is not the processor's own changes nothing.
    const uint8_t garbage[] { 'n', 'o', 't', ' ', 'a', ' ', 's', 't', 'a', 't', 'e' };
    // Text without the container header yields no XML, so setChunk still reports Ok but the state
    // stays as it was; only a null data pointer is refused.
    EXPECT_EQ (target.f.setChunk (target.handle, garbage, sizeof (garbage)), ZorbelAaxOk);
    EXPECT_EQ (target.chunk(), chunk);
    EXPECT_EQ (target.f.setChunk (target.handle, nullptr, 4), ZorbelAaxErrorInvalidArgument);
}

// Control lookup needs an open editor: before opening and after closing, it reports
// not-initialised. A point outside the editor answers an empty id. Across a 16 by 16 grid of
// points, any answer is one of the processor's three ids and never the master bypass. A null width
// pointer is refused when opening, and the instance is then destroyed with its editor still open.
TEST (AaxEditor, OpensClosesAndAnswersForItsControls)
{
    const Instance instance;
    char id[ZORBEL_AAX_TEXT_SIZE] {};
    EXPECT_EQ (instance.f.controlParameterAt (instance.handle, 0, 0, id, sizeof (id)), ZorbelAaxErrorNotInitialised);

    int32_t width = 0, height = 0;
    ASSERT_EQ (instance.f.openEditor (instance.handle, nullptr, &width, &height), ZorbelAaxOk);
    EXPECT_GT (width, 0);
    EXPECT_GT (height, 0);

    ASSERT_EQ (instance.f.controlParameterAt (instance.handle, -10, -10, id, sizeof (id)), ZorbelAaxOk);
    EXPECT_STREQ (id, "");

    // Whichever editor it is, a control answers with one of the processor's own parameters.
    constexpr int gridSteps = 16;
    for (int row = 0; row < gridSteps; ++row)
    {
        for (int column = 0; column < gridSteps; ++column)
        {
            const auto x = width * column / gridSteps, y = height * row / gridSteps;
            ASSERT_EQ (instance.f.controlParameterAt (instance.handle, x, y, id, sizeof (id)), ZorbelAaxOk);
            const std::string answer (id);
            EXPECT_TRUE (answer.empty() || answer == "octave" || answer == "mode" || answer == "on")
                << answer << " at " << x << ", " << y;
        }
    }

    EXPECT_EQ (instance.f.closeEditor (instance.handle), ZorbelAaxOk);
    EXPECT_EQ (instance.f.controlParameterAt (instance.handle, 0, 0, id, sizeof (id)), ZorbelAaxErrorNotInitialised);

    // Opening again works, and an instance goes with its editor still open.
    ASSERT_EQ (instance.f.openEditor (instance.handle, nullptr, &width, &height), ZorbelAaxOk);
    EXPECT_EQ (instance.f.openEditor (instance.handle, nullptr, nullptr, &height), ZorbelAaxErrorInvalidArgument);
}
