// Loads the sanitized module and calls it: both must share one sanitizer runtime.
#include <cstdio>
#include <dlfcn.h>

int main()
{
    constexpr int expectedSum = 10;
    void* module = dlopen (ZORBEL_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
    {
        std::fprintf (stderr, "cannot load the module: %s\n", dlerror());
        return 1;
    }
    auto* sum = reinterpret_cast<int (*)()> (dlsym (module, "zorbelModuleSum"));
    const int result = sum != nullptr ? sum() : -1;
    dlclose (module);
    std::printf ("module sum: %d\n", result);
    return result == expectedSum ? 0 : 1;
}
