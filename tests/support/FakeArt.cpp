/*
 * Serves in-memory resources to vx::ArtSource, whose lookup is a plain function pointer with no
 * context. Each FakeArt takes the next free slot in a global table when constructed, and source()
 * hands out the lookupIn function built for that slot, which forwards to the object's find. png
 * and json build the Resource entries passed to the constructor.
 */
#include "FakeArt.h"

#include <array>
#include <cstring>

namespace
{
// The generator's lookup is a plain function, so each table gets its own slot and function.
constexpr size_t maxTables = 32;
// Slots are never given back, so at most 32 FakeArt objects can exist per process.
std::array<const FakeArt*, maxTables> tables {};
size_t tablesUsed = 0;
} // namespace

// Each instantiation fixes its slot index at compile time, which gives a distinct function per
// slot.
template <size_t slotIndex>
const char* FakeArt::lookupIn (const char* name, int& size)
{
    return tables[slotIndex]->find (name, size);
}

template <size_t... slots>
std::vector<vx::ArtSource::ResourceLookup> FakeArt::makeLookups (std::index_sequence<slots...>)
{
    // Entry i of the result reads tables[i], because the pack expands in index order.
    return { &FakeArt::lookupIn<slots>... };
}

FakeArt::Resource FakeArt::png (const std::string& name, int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);

    Resource resource { name, {} };
    juce::MemoryOutputStream stream (resource.bytes, false);
    juce::PNGImageFormat().writeImageToStream (image, stream);
    // Flushed so resource.bytes holds the whole PNG when it is returned.
    stream.flush();
    return resource;
}

FakeArt::Resource FakeArt::json (const std::string& name, const juce::String& text)
{
    Resource resource { name, {} };
    // Only the UTF-8 bytes are stored, with no terminating null.
    resource.bytes.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return resource;
}

FakeArt::FakeArt (std::vector<Resource> resourcesToServe)
    : resources (std::move (resourcesToServe))
{
    jassert (tablesUsed < maxTables);
    slot = tablesUsed++;
    tables[slot] = this;

    // These pointers point into the strings in resources, which is never changed after
    // construction, so they stay valid while the object lives.
    for (const auto& resource : resources)
        names.push_back (resource.name.c_str());
}

vx::ArtSource FakeArt::source() const
{
    // Built once and shared by every instance: 32 lookups, one per slot.
    static const auto lookups = makeLookups (std::make_index_sequence<maxTables>());
    return { names.data(), (int) names.size(), lookups[slot] };
}

const char* FakeArt::find (const char* name, int& size) const
{
    for (const auto& resource : resources)
    {
        // A null name matches nothing.
        if (name != nullptr && resource.name == name)
        {
            size = (int) resource.bytes.getSize();
            return static_cast<const char*> (resource.bytes.getData());
        }
    }

    // A missing name reports size 0 and returns nullptr.
    size = 0;
    return nullptr;
}
