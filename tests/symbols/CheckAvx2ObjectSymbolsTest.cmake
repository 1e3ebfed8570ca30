# Runs the AVX2 object's symbol check on prepared nm tables (nm-tables/, printed by fake-nm.sh) and
# checks its verdict on each, and that it names what it found.
#
#   cmake -P CheckAvx2ObjectSymbolsTest.cmake

cmake_minimum_required(VERSION 3.22)

set(here "${CMAKE_CURRENT_LIST_DIR}")
set(failures "")

function(expect table verdict text)
    execute_process(COMMAND "${CMAKE_COMMAND}" "-DNM=${here}/fake-nm.sh"
            "-DOBJECT=${here}/nm-tables/${table}.txt" -P "${here}/CheckAvx2ObjectSymbols.cmake"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(result EQUAL 0)
        set(outcome pass)
    else()
        set(outcome fail)
    endif()
    string(FIND "${output}" "${text}" position)
    if(NOT outcome STREQUAL verdict OR position EQUAL -1)
        set(failures "${failures}${table}: expected ${verdict} with '${text}', got ${outcome}:\n${output}\n"
            PARENT_SCOPE)
    endif()
endfunction()

#      nm table              verdict  what the check says
expect(entry-points-only     pass     "its only global code is the two wide entry points")
# Clang's -fsanitize=function emits weak typeinfo for the entry points' function types.
expect(weak-typeinfo         pass     "its only global code is the two wide entry points")
# GCC makes the statics of inline functions GNU unique objects.
expect(unique-objects        pass     "its only global code is the two wide entry points")
expect(weak-inline-function  fail     "shared code: W FUNC std::abs(double)")
expect(unique-function       fail     "shared code: u FUNC OctaveEngine::mix(double, double)")
expect(missing-entry-point   fail     "missing entry point: OctaveEngine::flushBankArraysWide(")

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
