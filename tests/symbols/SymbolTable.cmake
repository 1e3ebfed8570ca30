# Reads a binary's symbol table with nm (NM), for the symbol checks beside this file.
#
#   zorbel_read_symbols(<binary> <nm options>...)
# sets, in the caller, `symbol_types` and `symbol_names` (one entry per symbol, in the same order)
# and starts its list of `problems` with the lines nm wrote in another form.

function(zorbel_read_symbols binary)
    execute_process(COMMAND "${NM}" ${ARGN} "${binary}"
        OUTPUT_VARIABLE table ERROR_VARIABLE errors RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${NM} cannot read ${binary}: ${errors}")
    endif()
    set(types "")
    set(names "")
    set(others "")
    string(REGEX MATCHALL "[^\n]+" lines "${table}")
    foreach(line IN LISTS lines)
        if(line MATCHES "^[0-9a-fA-F]* *([A-Za-z?-]) (.+)$")
            list(APPEND types "${CMAKE_MATCH_1}")
            list(APPEND names "${CMAKE_MATCH_2}")
        else()
            list(APPEND others "unreadable line: ${line}")
        endif()
    endforeach()
    set(symbol_types "${types}" PARENT_SCOPE)
    set(symbol_names "${names}" PARENT_SCOPE)
    set(problems "${others}" PARENT_SCOPE)
endfunction()
