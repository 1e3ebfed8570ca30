# AddressSanitizer and UndefinedBehaviorSanitizer for every target of the calling directory and
# below. Shared by the project and by the test project that links a module with it.
#
#   zorbel_use_sanitizers()

function(zorbel_use_sanitizers)
    if(MSVC)
        add_compile_options(/fsanitize=address)
        return()
    endif()
    set(sanitizers -fsanitize=address,undefined)
    add_compile_options(${sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(${sanitizers})
    # Clang links its static sanitizer runtime into executables only, so a plug-in module, linked
    # with --no-undefined, finds no runtime to link against. Its shared runtime serves executables
    # and the modules they load alike; it lies off the loader's path, so binaries name its folder.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT APPLE AND NOT WIN32)
        execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-runtime-dir
            OUTPUT_VARIABLE runtime_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
        file(GLOB shared_runtime "${runtime_dir}/libclang_rt.asan*.so")
        if(NOT shared_runtime)
            message(FATAL_ERROR "Sanitizing with Clang needs its shared sanitizer runtime "
                "(libclang_rt.asan*.so) in '${runtime_dir}': on Debian, package libclang-rt-dev.")
        endif()
        add_link_options(-shared-libsan "LINKER:-rpath,${runtime_dir}")
    endif()
endfunction()
