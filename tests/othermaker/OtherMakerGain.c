/* Another maker's LV2 plug-in, as users have beside ours: a gain with one audio input and one
   output. The host tests install it where JUCE's LV2 hosting lists every plug-in it finds. */

#include <lv2/core/lv2.h>

#include <stdint.h>
#include <stdlib.h>

enum { GAIN_PORT, INPUT_PORT, OUTPUT_PORT };

typedef struct
{
    const float* gain;
    const float* input;
    float* output;
} Gain;

static LV2_Handle instantiate (const LV2_Descriptor* descriptor, double rate, const char* bundlePath,
                               const LV2_Feature* const* features)
{
    (void) descriptor;
    (void) rate;
    (void) bundlePath;
    (void) features;
    return calloc (1, sizeof (Gain));
}

static void connectPort (LV2_Handle instance, uint32_t port, void* data)
{
    Gain* gain = (Gain*) instance;
    switch (port)
    {
        case GAIN_PORT: gain->gain = (const float*) data; break;
        case INPUT_PORT: gain->input = (const float*) data; break;
        case OUTPUT_PORT: gain->output = (float*) data; break;
        default: break;
    }
}

static void run (LV2_Handle instance, uint32_t numSamples)
{
    const Gain* gain = (const Gain*) instance;
    for (uint32_t i = 0; i < numSamples; ++i)
        gain->output[i] = gain->input[i] * *gain->gain;
}

static void cleanup (LV2_Handle instance)
{
    free (instance);
}

static const LV2_Descriptor descriptor = { OTHER_MAKER_GAIN_URI, instantiate, connectPort, NULL, run,
                                           NULL, cleanup, NULL };

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    return index == 0 ? &descriptor : NULL;
}
