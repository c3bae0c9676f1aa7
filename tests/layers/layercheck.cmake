# The layer check on small source trees of one including file each, then on src/ itself.
# An include is judged by the file it reaches, however its path is written.
# Run: cmake -DSOURCE_DIR=<src> -DCHECK=<checklayers.cmake> -DWORK_DIR=<scratch folder> -P layercheck.cmake
set(headers document/page/page.h document/archive/b.h document/model/b.h common/b.h board/board.h board/boardcontext.h
    board/undo/b.h board/dialogs/b.h board/commands/b.h)
# file | include | whether the check passes
set(cases
    "document/archive/a.cpp|document/archive/../page/page.h|FAIL"
    "document/archive/a.cpp|../page/page.h|FAIL"
    "document/archive/a.cpp|./../page/page.h|FAIL"
    "platform/a.cpp|platform/../common/b.h|FAIL"
    "common/a.cpp|common/../document/model/b.h|FAIL"
    "document/page/a.cpp|document/page/../archive/b.h|PASS"
    "document/page/a.cpp|document/page/./page.h|PASS"
    "common/a.cpp|document/../common/b.h|PASS"
    "board/dialogs/a.cpp|board/board.h|FAIL"
    "board/dialogs/a.cpp|../board.h|FAIL"
    "board/dialogs/a.cpp|board/boardcontext.h|PASS"
    "board/dialogs/a.cpp|board/undo/b.h|PASS"
    "board/undo/a.cpp|board/dialogs/b.h|FAIL"
    "board/widgets/a.cpp|board/board.h|PASS"
    "board/commands/a.cpp|board/board.h|PASS"
    "board/commands/a.cpp|board/dialogs/b.h|PASS"
    "board/dialogs/a.cpp|board/commands/b.h|FAIL"
    "board/widgets/a.cpp|board/commands/b.h|PASS"
    "board/a.cpp|board/dialogs/b.h|PASS")
set(faults 0)
set(n 0)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 file)
    list(GET fields 1 include)
    list(GET fields 2 expected)
    math(EXPR n "${n} + 1")
    set(tree "${WORK_DIR}/layercheck/${n}")
    file(REMOVE_RECURSE "${tree}")
    foreach(header IN LISTS headers)
        file(WRITE "${tree}/${header}" "#pragma once\n")
    endforeach()
    file(WRITE "${tree}/${file}" "#include \"${include}\"\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CHECK}
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(result EQUAL 0)
        set(got PASS)
    else()
        set(got FAIL)
    endif()
    if(NOT got STREQUAL expected)
        message(SEND_ERROR "${file}: #include \"${include}\": the check gives ${got}, not ${expected}")
        math(EXPR faults "${faults} + 1")
    endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}/layercheck")
if(faults GREATER 0)
    message(FATAL_ERROR "${faults} of ${n} trees judged wrongly")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -P ${CHECK} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "src/ breaks the layers")
endif()
