# Sanitizers for every target of the calling directory and below. Shared by the project and by the
# test project that links a module with them.
#
#   zorbel_use_sanitizers()         AddressSanitizer and UndefinedBehaviorSanitizer
#   zorbel_use_thread_sanitizer()   ThreadSanitizer (GCC and Clang)

# Clang links its static sanitizer runtime into executables only, so a plug-in module, linked with
# --no-undefined, finds no runtime to link against. Its shared runtime serves executables and the
# modules they load alike; it lies off the loader's path, so binaries name its folder.
macro(zorbel_use_shared_sanitizer_runtime runtime)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT APPLE AND NOT WIN32)
        execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-runtime-dir
            OUTPUT_VARIABLE runtime_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
        file(GLOB shared_runtime "${runtime_dir}/libclang_rt.${runtime}*.so")
        if(NOT shared_runtime)
            message(FATAL_ERROR "Sanitizing with Clang needs its shared sanitizer runtime "
                "(libclang_rt.${runtime}*.so) in '${runtime_dir}': on Debian, package libclang-rt-dev.")
        endif()
        add_link_options(-shared-libsan "LINKER:-rpath,${runtime_dir}")
    endif()
endmacro()

function(zorbel_use_sanitizers)
    if(MSVC)
        add_compile_options(/fsanitize=address)
        return()
    endif()
    set(sanitizers -fsanitize=address,undefined)
    add_compile_options(${sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(${sanitizers})
    zorbel_use_shared_sanitizer_runtime(asan)
endfunction()

function(zorbel_use_thread_sanitizer)
    if(MSVC)
        message(FATAL_ERROR "ThreadSanitizer needs GCC or Clang")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
    zorbel_use_shared_sanitizer_runtime(tsan)
endfunction()
