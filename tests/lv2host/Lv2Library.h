#pragma once

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <string>

// One copy of the plug-in's library, opened the way an LV2 host opens it: with its own symbols,
// apart from every other copy in the process.
class Lv2Library
{
public:
    explicit Lv2Library (const std::string& path);
    ~Lv2Library();

    Lv2Library (const Lv2Library&) = delete;
    Lv2Library& operator= (const Lv2Library&) = delete;

    bool isOpen() const { return handle != nullptr; }
    const std::string& error() const { return openError; }
    const std::string& path() const { return libraryPath; }

    // The library's plug-in and editor descriptors (index 0), or null.
    const LV2_Descriptor* plugin() const { return pluginDescriptor; }
    const LV2UI_Descriptor* editor() const { return editorDescriptor; }

    // Whether the code or data at this address belongs to this copy.
    bool holds (const void* address) const;

    // Unloads the copy, as a host does when it has no further use for it.
    void close();

    // Whether any part of the library at this path is still mapped into the process.
    static bool isMapped (const std::string& path);

private:
    std::string libraryPath;
    std::string openError;
    void* handle = nullptr;
    const void* base = nullptr;
    const LV2_Descriptor* pluginDescriptor = nullptr;
    const LV2UI_Descriptor* editorDescriptor = nullptr;
};
