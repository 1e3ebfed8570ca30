/*
 * Makes a private temp folder on construction, copies the built bundle into named subfolders of
 * it, and removes the whole tree on destruction.
 */
#include "lv2host/BundleCopies.h"

#include <cstdlib>

BundleCopies::BundleCopies()
{
    // mkdtemp replaces the XXXXXX in place, so it writes into the string's own buffer; if it
    // fails, root stays empty.
    auto pattern = (std::filesystem::temp_directory_path() / "zorbel-copies-XXXXXX").string();
    if (mkdtemp (pattern.data()) != nullptr)
        root = std::filesystem::canonical (pattern);
}

BundleCopies::~BundleCopies()
{
    std::error_code ignored;
    if (! root.empty())
        std::filesystem::remove_all (root, ignored);
}

std::string BundleCopies::add (const std::string& name)
{
    const std::filesystem::path bundle (ZORBEL_LV2_BUNDLE);
    const auto copy = root / name / bundle.filename();
    std::error_code error;
    std::filesystem::create_directories (copy, error);
    if (! error)
        std::filesystem::copy (bundle, copy, std::filesystem::copy_options::recursive, error);
    // Empty when there is no root or any step failed.
    return root.empty() || error ? std::string() : copy.string();
}

std::string BundleCopies::libraryIn (const std::string& bundle)
{
    return (std::filesystem::path (bundle) / ZORBEL_LV2_LIBRARY_NAME).string();
}
