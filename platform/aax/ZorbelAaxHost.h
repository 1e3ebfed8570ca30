#pragma once

/* What a host on this machine sees of Zorbel.aaxplugin: the seven entry points, the plug-in
   description and a table of instance functions. Plain C of our own, standing in for Avid's
   SDK where it is not available. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZORBEL_AAX_INTERFACE_VERSION 1u

/* The class the factory makes: one plug-in instance with its processor. */
#define ZORBEL_AAX_INSTANCE_CLASS 0x5a696e73u /* 'Zins' */

enum
{
    ZORBEL_AAX_MAX_NAMES = 4,
    ZORBEL_AAX_MAX_COMPONENTS = 32,
    ZORBEL_AAX_TEXT_SIZE = 128,
    ZORBEL_AAX_PARAMETER_NAME_SIZE = 32
};

typedef enum ZorbelAaxResult
{
    ZorbelAaxOk = 0,
    ZorbelAaxErrorInvalidArgument = -1,
    ZorbelAaxErrorUnsupported = -2,
    ZorbelAaxErrorNotInitialised = -3,
    ZorbelAaxErrorBufferTooSmall = -4,
    ZorbelAaxErrorBusy = -5
} ZorbelAaxResult;

/* Stem formats a component can take on its main input and output. */
typedef enum ZorbelAaxStemFormat
{
    ZorbelAaxStemNone = 0,
    ZorbelAaxStemMono,
    ZorbelAaxStemStereo,
    ZorbelAaxStemLcr,
    ZorbelAaxStemLcrs,
    ZorbelAaxStemQuad,
    ZorbelAaxStem5_0,
    ZorbelAaxStem5_1,
    ZorbelAaxStem6_0,
    ZorbelAaxStem6_1,
    ZorbelAaxStem7_0,
    ZorbelAaxStem7_1,
    ZorbelAaxStem7_0Sdds,
    ZorbelAaxStem7_1Sdds,
    ZorbelAaxStem7_0_2,
    ZorbelAaxStem7_1_2,
    ZorbelAaxStemAmbisonic1,
    ZorbelAaxStemAmbisonic2,
    ZorbelAaxStemAmbisonic3,
    ZorbelAaxStemCount
} ZorbelAaxStemFormat;

typedef struct ZorbelAaxComponentDescription
{
    int32_t inputStem;  /* ZorbelAaxStemFormat */
    int32_t outputStem; /* ZorbelAaxStemFormat */
    uint32_t nativeTypeId;
    uint32_t audioSuiteTypeId;
} ZorbelAaxComponentDescription;

typedef struct ZorbelAaxDescription
{
    char effectIdentifier[ZORBEL_AAX_TEXT_SIZE];
    char names[ZORBEL_AAX_MAX_NAMES][ZORBEL_AAX_TEXT_SIZE];
    int32_t numNames;
    char manufacturer[ZORBEL_AAX_TEXT_SIZE];
    char packageDescription[ZORBEL_AAX_TEXT_SIZE];
    uint32_t manufacturerId;
    uint32_t productId;
    uint32_t version;
    uint32_t category;
    char pageTableFile[ZORBEL_AAX_TEXT_SIZE];
    int32_t wantsMidiInput;
    int32_t producesMidiOutput;
    int32_t hasEditor;
    int32_t numComponents;
    ZorbelAaxComponentDescription components[ZORBEL_AAX_MAX_COMPONENTS];
} ZorbelAaxDescription;

typedef struct ZorbelAaxParameterInfo
{
    char id[ZORBEL_AAX_TEXT_SIZE];
    char name[ZORBEL_AAX_PARAMETER_NAME_SIZE];
    double defaultValue; /* normalised, 0 to 1 */
    int32_t numSteps;
    int32_t isDiscrete;
    int32_t isAutomatable;
} ZorbelAaxParameterInfo;

typedef struct ZorbelAaxInstance ZorbelAaxInstance;

/* Every function but render runs on the host's main (message) thread; render runs on its audio
   thread. Parameter values are normalised to 0..1. */
typedef struct ZorbelAaxInstanceFunctions
{
    ZorbelAaxInstance* (*create) (void);
    void (*destroy) (ZorbelAaxInstance*);

    int32_t (*initialise) (ZorbelAaxInstance*, double sampleRate, int32_t maxBlockSize,
                           int32_t inputStem, int32_t outputStem);
    /* inputs and outputs may be the same channels. */
    int32_t (*render) (ZorbelAaxInstance*, const float* const* inputs, float* const* outputs,
                       int32_t numSamples);

    int32_t (*numParameters) (const ZorbelAaxInstance*);
    int32_t (*parameterInfo) (const ZorbelAaxInstance*, int32_t index, ZorbelAaxParameterInfo*);
    int32_t (*getParameter) (const ZorbelAaxInstance*, const char* id, double* value);
    int32_t (*setParameter) (ZorbelAaxInstance*, const char* id, double value);

    /* size holds the capacity of data on entry and the chunk's size on return. */
    int32_t (*getChunk) (ZorbelAaxInstance*, void* data, uint32_t* size);
    int32_t (*setChunk) (ZorbelAaxInstance*, const void* data, uint32_t size);

    /* The editor is placed in nativeParent, the host's view; with none it is made but not shown. */
    int32_t (*openEditor) (ZorbelAaxInstance*, void* nativeParent, int32_t* width, int32_t* height);
    int32_t (*closeEditor) (ZorbelAaxInstance*);
    /* The id of the parameter whose control lies at x, y in the editor, or "" for none. */
    int32_t (*controlParameterAt) (ZorbelAaxInstance*, int32_t x, int32_t y, char* id, int32_t idSize);
} ZorbelAaxInstanceFunctions;

typedef int32_t (*ZorbelAaxStartupFn) (void);
typedef int32_t (*ZorbelAaxShutdownFn) (void);
typedef int32_t (*ZorbelAaxGetSdkVersionFn) (uint64_t* version);
typedef int32_t (*ZorbelAaxRegisterPluginFn) (ZorbelAaxDescription* description);
typedef int32_t (*ZorbelAaxRegisterComponentFn) (int32_t index, uint32_t* classId);
typedef int32_t (*ZorbelAaxGetClassFactoryFn) (uint32_t classId, const ZorbelAaxInstanceFunctions** functions);
typedef int32_t (*ZorbelAaxCanUnloadNowFn) (void);

#if defined(__GNUC__)
 #define ZORBEL_AAX_EXPORT __attribute__ ((visibility ("default")))
#else
 #define ZORBEL_AAX_EXPORT
#endif

ZORBEL_AAX_EXPORT int32_t ACFStartup (void);
ZORBEL_AAX_EXPORT int32_t ACFShutdown (void);
ZORBEL_AAX_EXPORT int32_t ACFGetSDKVersion (uint64_t* version);
ZORBEL_AAX_EXPORT int32_t ACFRegisterPlugin (ZorbelAaxDescription* description);
ZORBEL_AAX_EXPORT int32_t ACFRegisterComponent (int32_t index, uint32_t* classId);
ZORBEL_AAX_EXPORT int32_t ACFGetClassFactory (uint32_t classId, const ZorbelAaxInstanceFunctions** functions);
/* ZorbelAaxOk once no instance is left, ZorbelAaxErrorBusy before. */
ZORBEL_AAX_EXPORT int32_t ACFCanUnloadNow (void);

#ifdef __cplusplus
}
#endif
