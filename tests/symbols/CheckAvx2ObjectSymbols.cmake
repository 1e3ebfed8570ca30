# Fails unless the engine's AVX2 object defines no global code but its two wide entry points. Any
# other function it shares (weak, GNU unique or strong: an inline function, a template instance) is
# AVX2 code that the linker may merge with the baseline files' copy and keep for them, and the
# baseline path would then die of an illegal instruction on processors without AVX2. Shared data
# (typeinfo, guard variables, statics of inline functions) runs no instruction and may be merged.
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
foreach(type kind name IN ZIP_LISTS symbol_types symbol_kinds symbol_names)
    # Lower case is local to the object, but for GNU unique symbols, weak definitions and indirect
    # functions. A symbol not tagged as data (a weak one nm prints as W may be untyped) counts as code.
    if(type MATCHES "^[a-hj-tx-z?-]$" OR kind MATCHES "^(OBJECT|TLS|COMMON)$")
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
        list(APPEND problems "shared code: ${type} ${kind} ${name}")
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
message(STATUS "${OBJECT}: its only global code is the two wide entry points")
