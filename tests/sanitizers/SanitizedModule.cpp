// A global the sanitizer registers when the module loads, and a function that reads it.

namespace
{
int table[] = { 1, 2, 3, 4 };
}

extern "C" __attribute__ ((visibility ("default"))) int zorbelModuleSum()
{
    int sum = 0;
    for (int value : table)
        sum += value;
    return sum;
}
