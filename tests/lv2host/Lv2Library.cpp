/*
 * Opens one copy of a plug-in library with dlopen; RTLD_LOCAL keeps its symbols out of the
 * process's global lookup. It then looks up both entry points and keeps their index-0 descriptors,
 * along with the library's load base found by dladdr. holds compares another address's load base
 * with that one. close clears the descriptors and the base along with the handle, so nothing left
 * behind points into unloaded code.
 */
#include "lv2host/Lv2Library.h"

#include <dlfcn.h>

#include <fstream>

namespace
{
using PluginEntry = const LV2_Descriptor* (*) (uint32_t);
using EditorEntry = const LV2UI_Descriptor* (*) (uint32_t);

const void* baseOf (const void* address)
{
    Dl_info info {};
    // An address outside every loaded object makes dladdr return 0, so baseOf gives null, which
    // never equals a real base.
    return address != nullptr && dladdr (address, &info) != 0 ? info.dli_fbase : nullptr;
}
} // namespace

Lv2Library::Lv2Library (const std::string& path)
    : libraryPath (path), handle (dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (handle == nullptr)
    {
        const auto* reason = dlerror();
        // dlerror can itself return null, so a fixed text stands in.
        openError = reason != nullptr ? reason : "dlopen failed";
        return;
    }

    const auto pluginEntry = reinterpret_cast<PluginEntry> (dlsym (handle, "lv2_descriptor"));
    const auto editorEntry = reinterpret_cast<EditorEntry> (dlsym (handle, "lv2ui_descriptor"));
    if (pluginEntry == nullptr || editorEntry == nullptr)
    {
        openError = "no LV2 entry points in " + path;
        return;
    }
    pluginDescriptor = pluginEntry (0);
    editorDescriptor = editorEntry (0);
    // The plug-in entry point lies inside this library, so its load base is the library's base.
    base = baseOf (reinterpret_cast<const void*> (pluginEntry));
}

Lv2Library::~Lv2Library()
{
    close();
}

bool Lv2Library::holds (const void* address) const
{
    return base != nullptr && baseOf (address) == base;
}

void Lv2Library::close()
{
    if (handle != nullptr)
        dlclose (handle);
    // Resetting the handle makes a second close, such as the destructor's after an explicit one,
    // do nothing.
    handle = nullptr;
    base = nullptr;
    pluginDescriptor = nullptr;
    editorDescriptor = nullptr;
}

bool Lv2Library::isMapped (const std::string& path)
{
    std::ifstream maps ("/proc/self/maps");
    for (std::string line; std::getline (maps, line);)
        if (line.size() >= path.size() && line.compare (line.size() - path.size(), path.size(), path) == 0)
            return true;
    return false;
}
