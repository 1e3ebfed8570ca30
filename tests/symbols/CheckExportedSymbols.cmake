# Fails unless each plug-in binary exports exactly its format's entry points: no code of ours or of
# JUCE that a host could bind to another plug-in, and no GNU unique symbol, which pins a library in
# memory for good.
#
#   cmake -DNM=nm -DVST3_BINARY=<Zorbel.so> -DLV2_BINARY=<libZorbel.so> -DAAX_BINARY=<Zorbel.aaxplugin>
#         -P CheckExportedSymbols.cmake

cmake_minimum_required(VERSION 3.22)

include("${CMAKE_CURRENT_LIST_DIR}/SymbolTable.cmake")

set(failures "")

function(check_exports binary)
    set(expected ${ARGN})
    zorbel_read_symbols("${binary}" -D --defined-only)
    set(found "")
    foreach(type name IN ZIP_LISTS symbol_types symbol_names)
        if(type STREQUAL "u")
            list(APPEND problems "GNU unique symbol: ${name}")
        elseif(name IN_LIST expected)
            list(APPEND found "${name}")
        else()
            list(APPEND problems "unexpected export: ${type} ${name}")
        endif()
    endforeach()
    foreach(name IN LISTS expected)
        if(NOT name IN_LIST found)
            list(APPEND problems "missing entry point: ${name}")
        endif()
    endforeach()
    if(problems)
        list(LENGTH problems count)
        string(REPLACE ";" "\n  " listing "${problems}")
        set(failures "${failures}${binary}: ${count} problem(s)\n  ${listing}\n" PARENT_SCOPE)
    else()
        message(STATUS "${binary}: exports only ${expected}")
    endif()
endfunction()

check_exports("${VST3_BINARY}" GetPluginFactory ModuleEntry ModuleExit)
check_exports("${LV2_BINARY}" lv2_descriptor lv2ui_descriptor)
check_exports("${AAX_BINARY}" ACFRegisterPlugin ACFRegisterComponent ACFGetClassFactory ACFCanUnloadNow
    ACFStartup ACFShutdown ACFGetSDKVersion)

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
