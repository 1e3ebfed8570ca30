# The octave engine's output must not depend on the compiler or the machine: IEEE arithmetic
# as written, never contracted into fused multiply-add, no fast-math. Its AVX2 kernels sit in
# one file built for AVX2 and are chosen at run time; every other file keeps the baseline.
if(MSVC)
    set(ZORBEL_ENGINE_FLOAT_FLAGS /fp:precise)
    set(ZORBEL_ENGINE_AVX2_FLAGS /arch:AVX2)
else()
    set(ZORBEL_ENGINE_FLOAT_FLAGS -ffp-contract=off -fno-fast-math)
    set(ZORBEL_ENGINE_AVX2_FLAGS -mavx2)
endif()

set(ZORBEL_ENGINE_DIR "${CMAKE_CURRENT_LIST_DIR}")

# Gives a target that compiles the engine's sources the engine's flags.
function(zorbel_engine_flags target)
    target_compile_options(${target} PRIVATE ${ZORBEL_ENGINE_FLOAT_FLAGS})
    set(avx2_source "${ZORBEL_ENGINE_DIR}/OctaveEngineAvx2.cpp")
    # The processor the code is built for. Under Visual Studio the system processor is the
    # build machine's even when it targets another; the compiler names its own target.
    if(MSVC)
        set(target_processor "${CMAKE_CXX_COMPILER_ARCHITECTURE_ID}")
    else()
        set(target_processor "${CMAKE_SYSTEM_PROCESSOR}")
    endif()
    if(APPLE)
        # One compile may build several slices: AVX2 only for the x86-64 one.
        set_source_files_properties("${avx2_source}" TARGET_DIRECTORY ${target}
            PROPERTIES COMPILE_OPTIONS "-Xarch_x86_64;${ZORBEL_ENGINE_AVX2_FLAGS}")
    elseif(target_processor MATCHES "^(x86_64|AMD64|amd64|x64|X64)$")
        set_source_files_properties("${avx2_source}" TARGET_DIRECTORY ${target}
            PROPERTIES COMPILE_OPTIONS "${ZORBEL_ENGINE_AVX2_FLAGS}")
    endif()
endfunction()
