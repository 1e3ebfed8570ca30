#pragma once

#include <filesystem>
#include <string>

// Copies of the built LV2 bundle, each in a folder of its own, as when a user has a packaged copy
// and their own build; removed again afterwards.
class BundleCopies
{
public:
    BundleCopies();
    ~BundleCopies();

    BundleCopies (const BundleCopies&) = delete;
    BundleCopies& operator= (const BundleCopies&) = delete;

    // Copies the bundle into a folder of this name; its bundle path, or empty on failure.
    std::string add (const std::string& name);

    // The plug-in's library inside a bundle.
    static std::string libraryIn (const std::string& bundle);

private:
    std::filesystem::path root;
};
