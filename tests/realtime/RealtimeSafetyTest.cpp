// The audio path allocates nothing and takes no lock: every heap allocation and mutex lock made on
// this thread while processBlock runs is counted.

#include "processor/ZorbelProcessor.h"
#include "support/TestProcessing.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>
#include <cstdlib>
#include <new>

namespace
{
thread_local bool counting = false;
thread_local int allocations = 0;
thread_local int locks = 0;

void* countedAllocate (std::size_t size)
{
    if (counting)
        ++allocations;
    if (auto* memory = std::malloc (size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

struct Counted
{
    Counted() { allocations = locks = 0; counting = true; }
    ~Counted() { counting = false; }
};

using MutexFunction = int (*) (pthread_mutex_t*);

MutexFunction realMutexFunction (const char* name)
{
    return reinterpret_cast<MutexFunction> (dlsym (RTLD_NEXT, name));
}
} // namespace

void* operator new (std::size_t size) { return countedAllocate (size); }
void* operator new[] (std::size_t size) { return countedAllocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return std::malloc (size == 0 ? 1 : size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return std::malloc (size == 0 ? 1 : size); }
void operator delete (void* memory) noexcept { std::free (memory); }
void operator delete[] (void* memory) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { std::free (memory); }

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    static const auto real = realMutexFunction ("pthread_mutex_lock");
    if (counting)
        ++locks;
    return real (mutex);
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    static const auto real = realMutexFunction ("pthread_mutex_trylock");
    if (counting)
        ++locks;
    return real (mutex);
}

TEST (RealtimeSafety, CountersSeeAllocationsAndLocks)
{
    {
        Counted scope;
        auto* vector = new std::vector<int> (16);
        delete vector;
        juce::CriticalSection section;
        const juce::ScopedLock lock (section);
        EXPECT_GE (allocations, 2);
        EXPECT_GE (locks, 1);
    }
}

TEST (RealtimeSafety, ProcessingAllocatesNothingAndTakesNoLock)
{
    constexpr int preparedBlock = 512;
    const int blockSizes[] = { 1, 15, 16, 17, 64, 333, 512, 4096 };

    for (int mode = 0; mode < 3; ++mode)
    {
        ZorbelProcessor processor;
        zorbel::test::setParameter (processor, "mode", (float) mode);
        zorbel::test::setParameter (processor, "octave", 8.0f);
        processor.prepareToPlay (48000.0, preparedBlock);

        juce::MidiBuffer midi;
        int step = 0;
        for (int blockSize : blockSizes)
        {
            // Prepared outside the counted scope: a host owns its buffers.
            auto audio = zorbel::test::makeNoise (2, blockSize, 0.5f, blockSize);
            auto silence = juce::AudioBuffer<float> (2, blockSize);
            silence.clear();

            zorbel::test::setParameter (processor, "on", (step++ % 3) == 2 ? 0.0f : 1.0f);
            Counted scope;
            processor.processBlock (audio, midi);
            processor.processBlock (silence, midi);
            processor.processBlockBypassed (audio, midi);
            EXPECT_EQ (allocations, 0) << "mode " << mode << ", block " << blockSize;
            EXPECT_EQ (locks, 0) << "mode " << mode << ", block " << blockSize;
        }
    }
}
