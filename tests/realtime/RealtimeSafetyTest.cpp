// The audio path allocates nothing, frees nothing and takes no lock. Every allocation (malloc,
// calloc, realloc, the aligned allocators and every operator new), every release (free and every
// operator delete) and every mutex lock made on the audio thread while processBlock runs is
// counted. Other threads are not counted: a host changes parameters and restores states from them
// while audio runs.

#include "processor/ZorbelProcessor.h"
#include "support/TestProcessing.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <thread>

// The sanitizers' runtimes allocate before they can check anything: the allocation path here is
// left unchecked.
#define ZORBEL_UNCHECKED __attribute__ ((no_sanitize ("address", "thread")))

namespace
{
// Thread-local, so each thread keeps its own counts, and only a thread that has turned counting on
// records anything.
thread_local bool counting = false;
thread_local int allocations = 0;
thread_local int releases = 0;
thread_local int locks = 0;

// Called from inside malloc and new, so it only increments a thread-local and never allocates.
ZORBEL_UNCHECKED void noteAllocation() noexcept
{
    if (counting)
        ++allocations;
}

// Releasing null frees nothing, so free(nullptr) and delete of null are not counted.
ZORBEL_UNCHECKED void noteRelease (void* memory) noexcept
{
    if (counting && memory != nullptr)
        ++releases;
}

// Turns counting on for the calling thread for as long as it lives; the destructor ends counting
// at scope exit.
struct Counted
{
    Counted() { counting = true; }
    ~Counted() { counting = false; }
};

// Clears only the calling thread's counters.
void resetCounts()
{
    allocations = releases = locks = 0;
}
} // namespace

// The allocator this file forwards to: a sanitizer's when one is linked in (its interceptors),
// otherwise the C library's own.
extern "C"
{
// Weak declarations: without a sanitizer runtime that defines them their address is null, which
// the forwarders below test before choosing glibc's entry points.
void* __interceptor_malloc (std::size_t) __attribute__ ((weak));
void* __interceptor_calloc (std::size_t, std::size_t) __attribute__ ((weak));
void* __interceptor_realloc (void*, std::size_t) __attribute__ ((weak));
void* __interceptor_memalign (std::size_t, std::size_t) __attribute__ ((weak));
void __interceptor_free (void*) __attribute__ ((weak));
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);
}

namespace
{
// Calling the allocator directly, not through malloc, keeps the replacement below from calling
// itself.
ZORBEL_UNCHECKED void* realMalloc (std::size_t size)
{
    return __interceptor_malloc != nullptr ? __interceptor_malloc (size) : __libc_malloc (size);
}

ZORBEL_UNCHECKED void* realCalloc (std::size_t count, std::size_t size)
{
    return __interceptor_calloc != nullptr ? __interceptor_calloc (count, size) : __libc_calloc (count, size);
}

ZORBEL_UNCHECKED void* realRealloc (void* memory, std::size_t size)
{
    return __interceptor_realloc != nullptr ? __interceptor_realloc (memory, size) : __libc_realloc (memory, size);
}

ZORBEL_UNCHECKED void* realMemalign (std::size_t alignment, std::size_t size)
{
    return __interceptor_memalign != nullptr ? __interceptor_memalign (alignment, size)
                                             : __libc_memalign (alignment, size);
}

ZORBEL_UNCHECKED void realFree (void* memory)
{
    if (__interceptor_free != nullptr)
        __interceptor_free (memory);
    else
        __libc_free (memory);
}

// The rule posix_memalign checks: a power of two no smaller than a pointer, so 64 passes while 48
// fails and so does 4 where pointers are 8 bytes.
bool isValidAlignment (std::size_t alignment)
{
    return alignment >= sizeof (void*) && (alignment & (alignment - 1)) == 0;
}

// Counts first, then turns size 0 into 1 so that new of zero bytes still returns a distinct
// non-null pointer; alignment 0 selects plain malloc.
ZORBEL_UNCHECKED void* allocateOrNull (std::size_t size, std::size_t alignment = 0) noexcept
{
    noteAllocation();
    const auto bytes = size == 0 ? 1 : size;
    return alignment == 0 ? realMalloc (bytes) : realMemalign (alignment, bytes);
}

// The throwing forms of new report a failed allocation by throwing std::bad_alloc instead of
// returning null.
void* allocateOrThrow (std::size_t size, std::size_t alignment = 0)
{
    if (auto* memory = allocateOrNull (size, alignment))
        return memory;
    throw std::bad_alloc();
}

ZORBEL_UNCHECKED void release (void* memory) noexcept
{
    noteRelease (memory);
    realFree (memory);
}

// std::align_val_t is an enumeration over std::size_t, so the cast yields the alignment in bytes.
std::size_t alignmentOf (std::align_val_t alignment)
{
    return static_cast<std::size_t> (alignment);
}
} // namespace

// These replace the C library's functions: each counts one allocation and forwards. realloc counts
// as an allocation but not as a release of its old block, so the "realloc" case expects two
// allocations and one release.
extern "C" ZORBEL_UNCHECKED void* malloc (std::size_t size) noexcept { noteAllocation(); return realMalloc (size); }
extern "C" ZORBEL_UNCHECKED void* calloc (std::size_t count, std::size_t size) noexcept { noteAllocation(); return realCalloc (count, size); }
extern "C" ZORBEL_UNCHECKED void* realloc (void* memory, std::size_t size) noexcept { noteAllocation(); return realRealloc (memory, size); }
extern "C" ZORBEL_UNCHECKED void* memalign (std::size_t alignment, std::size_t size) noexcept { noteAllocation(); return realMemalign (alignment, size); }
extern "C" ZORBEL_UNCHECKED void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept { noteAllocation(); return realMemalign (alignment, size); }
extern "C" ZORBEL_UNCHECKED void free (void* memory) noexcept { release (memory); }

// An invalid alignment returns EINVAL before anything is counted; the result is an error code, as
// posix_memalign requires, and the pointer is written only for a valid request.
extern "C" ZORBEL_UNCHECKED int posix_memalign (void** memory, std::size_t alignment, std::size_t size) noexcept
{
    if (! isValidAlignment (alignment))
        return EINVAL;
    noteAllocation();
    *memory = realMemalign (alignment, size);
    return *memory != nullptr ? 0 : ENOMEM;
}

// Every replaceable global new form; the nothrow forms return null on failure where the others
// throw.
void* operator new (std::size_t size) { return allocateOrThrow (size); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (size, alignmentOf (alignment)); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (size, alignmentOf (alignment)); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateOrNull (size, alignmentOf (alignment)); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateOrNull (size, alignmentOf (alignment)); }

// Every delete form ends in release; size and alignment arguments are dropped because free needs
// neither.
void operator delete (void* memory) noexcept { release (memory); }
void operator delete[] (void* memory) noexcept { release (memory); }
void operator delete (void* memory, std::size_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { release (memory); }
void operator delete (void* memory, const std::nothrow_t&) noexcept { release (memory); }
void operator delete[] (void* memory, const std::nothrow_t&) noexcept { release (memory); }
void operator delete (void* memory, std::align_val_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept { release (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept { release (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept { release (memory); }
void operator delete (void* memory, std::align_val_t, const std::nothrow_t&) noexcept { release (memory); }
void operator delete[] (void* memory, std::align_val_t, const std::nothrow_t&) noexcept { release (memory); }

namespace
{
using MutexFunction = int (*) (pthread_mutex_t*);

// RTLD_NEXT finds the next definition of name after this one in lookup order, the library's own
// function.
MutexFunction realMutexFunction (const char* name)
{
    return reinterpret_cast<MutexFunction> (dlsym (RTLD_NEXT, name));
}
} // namespace

// The real function is looked up once, on the first call. Every call on a counting thread counts,
// whatever it returns.
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    static const auto real = realMutexFunction ("pthread_mutex_lock");
    if (counting)
        ++locks;
    return real (mutex);
}

// A trylock counts like a lock, whether it succeeds or not.
extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    static const auto real = realMutexFunction ("pthread_mutex_trylock");
    if (counting)
        ++locks;
    return real (mutex);
}

namespace
{
// Keeps the compiler from folding an allocation and its release away.
void* volatile sink = nullptr;

// Used both as the alignment and as the size in the aligned cases.
constexpr std::size_t wide = 64;
const auto wideAlignment = std::align_val_t (wide);
} // namespace

// Each case runs in its own counted scope and must show exactly its expected counts, so a missed
// or doubled count in any replaced function fails here.
TEST (RealtimeSafety, CountersSeeEveryAllocatorReleaseAndLock)
{
    struct Case { const char* what; void (*run)(); int allocations, releases, locks; };
    const Case cases[] = {
        { "malloc, free", [] { sink = std::malloc (24); std::free (sink); }, 1, 1, 0 },
        { "calloc", [] { sink = std::calloc (3, 8); std::free (sink); }, 1, 1, 0 },
        { "realloc", [] { sink = std::malloc (8); sink = std::realloc (sink, 4096); std::free (sink); }, 2, 1, 0 },
        { "aligned_alloc", [] { sink = std::aligned_alloc (wide, wide); std::free (sink); }, 1, 1, 0 },
        { "posix_memalign", [] { void* m = nullptr; EXPECT_EQ (posix_memalign (&m, wide, 8), 0); sink = m; std::free (sink); }, 1, 1, 0 },
        { "new, delete", [] { sink = ::operator new (24); ::operator delete (sink); }, 1, 1, 0 },
        { "new[], delete[]", [] { sink = ::operator new[] (24); ::operator delete[] (sink); }, 1, 1, 0 },
        { "sized deletes", [] { sink = ::operator new (24); ::operator delete (sink, 24);
                                sink = ::operator new[] (24); ::operator delete[] (sink, 24); }, 2, 2, 0 },
        { "nothrow new", [] { sink = ::operator new (24, std::nothrow); ::operator delete (sink, std::nothrow);
                              sink = ::operator new[] (24, std::nothrow); ::operator delete[] (sink, std::nothrow); }, 2, 2, 0 },
        { "aligned new", [] { sink = ::operator new (24, wideAlignment); ::operator delete (sink, wideAlignment);
                              sink = ::operator new[] (24, wideAlignment); ::operator delete[] (sink, wideAlignment); }, 2, 2, 0 },
        { "aligned sized deletes", [] { sink = ::operator new (24, wideAlignment); ::operator delete (sink, 24, wideAlignment);
                                        sink = ::operator new[] (24, wideAlignment); ::operator delete[] (sink, 24, wideAlignment); }, 2, 2, 0 },
        { "aligned nothrow new", [] {
              sink = ::operator new (24, wideAlignment, std::nothrow); ::operator delete (sink, wideAlignment, std::nothrow);
              sink = ::operator new[] (24, wideAlignment, std::nothrow); ::operator delete[] (sink, wideAlignment, std::nothrow); }, 2, 2, 0 },
        { "new expression of an over-aligned type", [] {
              struct alignas (wide) Wide { char bytes[wide]; };
              auto* object = new Wide(); sink = object; delete object; }, 1, 1, 0 },
        { "mutex", [] { juce::CriticalSection section; const juce::ScopedLock lock (section); }, 0, 0, 1 },
    };

    for (const auto& c : cases)
    {
        resetCounts();
        {
            Counted scope;
            c.run();
        }
        EXPECT_EQ (allocations, c.allocations) << c.what;
        EXPECT_EQ (releases, c.releases) << c.what;
        EXPECT_EQ (locks, c.locks) << c.what;
    }

    // The other thread is joined inside the counted scope, but its allocations land in its own
    // thread-local counters, so this thread's stay at zero.
    resetCounts();
    std::thread other ([] { sink = std::malloc (24); std::free (sink); sink = ::operator new (24); ::operator delete (sink); });
    {
        Counted scope;
        other.join();
    }
    EXPECT_EQ (allocations + releases, 0) << "another thread's allocations are not the audio path's";
}

// While the audio thread processes, a host thread keeps moving every parameter and restoring
// states; between blocks the audio thread's host moves them too, so every mode, ramps and the
// on/off fades run inside the counted calls.
TEST (RealtimeSafety, ProcessingAllocatesNothingAndTakesNoLockWhileTheHostChangesThings)
{
    constexpr double rate = 48000.0;
    constexpr int preparedBlock = 512;
    constexpr int minimumRounds = 12;
    constexpr int minimumRestores = 50;
    // 15, 16 and 17 straddle a 16-sample sub-block, 333 leaves a remainder, and 4096 is larger
    // than the prepared 512.
    const int blockSizes[] = { 1, 15, 16, 17, 64, 333, 512, 4096 };

    ZorbelProcessor processor;
    processor.prepareToPlay (rate, preparedBlock);

    // The two states differ in every parameter and the second has "on" off, so alternating
    // restores also start fades.
    juce::MemoryBlock states[2];
    {
        ZorbelProcessor source;
        zorbel::test::setParameter (source, "octave", 9.0f);
        zorbel::test::setParameter (source, "mode", 2.0f);
        source.getStateInformation (states[0]);
        zorbel::test::setParameter (source, "octave", 2.0f);
        zorbel::test::setParameter (source, "mode", 0.0f);
        zorbel::test::setParameter (source, "on", 0.0f);
        source.getStateInformation (states[1]);
    }

    std::atomic<bool> stop { false };
    std::atomic<int> restores { 0 };
    std::thread host ([&]
    {
        juce::Random random (7);
        while (! stop.load())
        {
            zorbel::test::automateParameter (processor, "octave", random.nextFloat() * 10.0f);
            zorbel::test::automateParameter (processor, "mode", (float) random.nextInt (3));
            zorbel::test::automateParameter (processor, "on", random.nextBool() ? 1.0f : 0.0f);
            // Alternates between the two states as the count of restores grows.
            const auto& state = states[restores.load() % 2];
            processor.setStateInformation (state.getData(), (int) state.getSize());
            ++restores;
        }
    });

    juce::MidiBuffer midi;
    resetCounts();
    // Runs at least 12 rounds and keeps going until the host thread has made 50 restores, so
    // restores overlap the processing.
    for (int round = 0; round < minimumRounds || restores.load() < minimumRestores; ++round)
    {
        for (int blockSize : blockSizes)
        {
            // Prepared outside the counted scope: a host owns its buffers.
            auto audio = zorbel::test::makeNoise (2, blockSize, 0.5f, blockSize + round);
            auto silence = juce::AudioBuffer<float> (2, blockSize);
            silence.clear();

            // Set on the audio thread between blocks, outside the counted scope: mode cycles 0 to
            // 2, octave takes values 0 to 10, and "on" is off when (round + blockSize) % 3 is 2.
            zorbel::test::setParameter (processor, "mode", (float) (round % 3));
            zorbel::test::setParameter (processor, "octave", (float) ((round * 7 + blockSize) % 11));
            zorbel::test::setParameter (processor, "on", (round + blockSize) % 3 == 2 ? 0.0f : 1.0f);

            // Declared after the buffers, so it is destroyed first and their frees at the end of
            // the loop body are not counted.
            Counted scope;
            processor.processBlock (audio, midi);
            // Silence after sound lets the voices ring on; the bypassed call then takes the on/off
            // road with the same audio.
            processor.processBlock (silence, midi);
            processor.processBlockBypassed (audio, midi);
        }
        // Stops at the first round with any count, so a failure is reported without running the
        // remaining rounds.
        if (allocations + releases + locks > 0)
            break;
    }

    stop = true;
    host.join();
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (releases, 0);
    EXPECT_EQ (locks, 0);
}
