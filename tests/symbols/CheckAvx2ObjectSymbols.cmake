# Fails unless the engine's AVX2 object defines no global symbol but its two wide entry points.
# Any other one (weak, GNU unique or strong: an inline function, a template instance, an inline
# variable) is AVX2 code or data that the linker may merge with the baseline files' copy and keep
# for them, and the baseline path would then die of an illegal instruction on processors without
# AVX2.
#
#   cmake -DNM=nm -DOBJECT=<OctaveEngineAvx2.cpp.o> -P CheckAvx2ObjectSymbols.cmake

cmake_minimum_required(VERSION 3.22)

set(entry_points "OctaveEngine::runBinsWide(" "OctaveEngine::flushBankArraysWide(")

if(NOT EXISTS "${OBJECT}")
    message(FATAL_ERROR "no object to check: '${OBJECT}'")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/SymbolTable.cmake")
zorbel_read_symbols("${OBJECT}" -C --defined-only)

set(found "")
foreach(type name IN ZIP_LISTS symbol_types symbol_names)
    # Lower case is local to the object, but for GNU unique symbols and weak definitions. The
    # compiler's pointer to the exception personality routine is the same data in every object.
    if(type MATCHES "^[a-hj-tx-z?-]$" OR name MATCHES "^DW\\.ref\\.__gxx_personality_v0$")
        continue()
    endif()
    set(entry_point "")
    foreach(prefix IN LISTS entry_points)
        string(FIND "${name}" "${prefix}" position)
        if(position EQUAL 0)
            set(entry_point "${prefix}")
        endif()
    endforeach()
    if(entry_point AND type STREQUAL "T")
        list(APPEND found "${entry_point}")
    else()
        list(APPEND problems "shared symbol: ${type} ${name}")
    endif()
endforeach()

foreach(prefix IN LISTS entry_points)
    if(NOT prefix IN_LIST found)
        list(APPEND problems "missing entry point: ${prefix}...)")
    endif()
endforeach()

if(problems)
    list(LENGTH problems count)
    string(REPLACE ";" "\n  " listing "${problems}")
    message(FATAL_ERROR "${OBJECT}: ${count} problem(s)\n  ${listing}")
endif()
message(STATUS "${OBJECT}: global symbols are only the two wide entry points")
