# Reads a binary's symbol table with nm (NM), for the symbol checks beside this file. nm's System V
# form is read: beside the letter of the BSD form it tells what each symbol is (FUNC, OBJECT, ...).
#
#   zorbel_read_symbols(<binary> <nm options>...)
# sets, in the caller, `symbol_types` (nm's letters), `symbol_kinds` (the ELF symbol types) and
# `symbol_names` (one entry per symbol, in the same order), and starts its list of `problems` with
# the lines nm wrote in another form.

function(zorbel_read_symbols binary)
    execute_process(COMMAND "${NM}" --format=sysv ${ARGN} "${binary}"
        OUTPUT_VARIABLE table ERROR_VARIABLE errors RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${NM} cannot read ${binary}: ${errors}")
    endif()
    set(types "")
    set(kinds "")
    set(names "")
    set(others "")
    string(REGEX MATCHALL "[^\n]+" lines "${table}")
    foreach(line IN LISTS lines)
        # Name|Value|Class|Type|Size|Line|Section; a C++ name may hold a '|' itself (operator|), so
        # the fields are taken from the right.
        if(line MATCHES "^(.+)\\|[0-9a-fA-F ]*\\| *([A-Za-z?-]) *\\| *([A-Z_]*)\\|[0-9a-fA-F ]*\\|[^|]*\\|[^|]*$")
            string(STRIP "${CMAKE_MATCH_1}" name)
            set(kind "${CMAKE_MATCH_3}")
            if(kind STREQUAL "")
                set(kind NOTYPE)
            endif()
            list(APPEND types "${CMAKE_MATCH_2}")
            list(APPEND kinds "${kind}")
            list(APPEND names "${name}")
        elseif(NOT line MATCHES "^Symbols from .*:$" AND NOT line MATCHES "^Name +Value +Class +Type")
            list(APPEND others "unreadable line: ${line}")
        endif()
    endforeach()
    set(symbol_types "${types}" PARENT_SCOPE)
    set(symbol_kinds "${kinds}" PARENT_SCOPE)
    set(symbol_names "${names}" PARENT_SCOPE)
    set(problems "${others}" PARENT_SCOPE)
endfunction()
