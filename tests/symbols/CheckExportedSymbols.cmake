# Fails unless each plug-in binary exports exactly its format's entry points: no code of ours or of
# JUCE that a host could bind to another plug-in, and no GNU unique symbol, which pins a library in
# memory for good.
#
#   cmake -DNM=nm -DVST3_BINARY=<Zorbel.so> -DLV2_BINARY=<libZorbel.so> -DAAX_BINARY=<Zorbel.aaxplugin>
#         -P CheckExportedSymbols.cmake

cmake_minimum_required(VERSION 3.22)

set(failures "")

function(check_exports binary)
    set(expected ${ARGN})
    execute_process(COMMAND "${NM}" -D --defined-only "${binary}"
        OUTPUT_VARIABLE table ERROR_VARIABLE errors RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${NM} cannot read ${binary}: ${errors}")
    endif()
    set(found "")
    set(problems "")
    string(REGEX MATCHALL "[^\n]+" lines "${table}")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) (.+)$")
            list(APPEND problems "unreadable line: ${line}")
            continue()
        endif()
        set(type "${CMAKE_MATCH_1}")
        set(name "${CMAKE_MATCH_2}")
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
