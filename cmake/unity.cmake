# Unity builds (-DCMAKE_UNITY_BUILD=ON, as tools/test and tools/fuzz build from scratch): the
# files of a target are compiled a few at a time as one, so the precompiled header is loaded and
# the common templates are compiled a third as often. The files below define helpers under a
# name that another file of their target also uses, and are compiled alone; a redefinition
# reported in a unity file names the next one to add.
set(PINLOFT_UNITY_ALONE
    src/board/sheet/grid.cpp
    src/board/views/list.cpp
    src/board/gestures/selectionmove.cpp
    src/board/groups/boardgroups.cpp
    src/document/archive/attributedarchive_read.cpp
    src/document/archive/attributedarchive_write.cpp
    src/document/archive/oldformat.cpp
    src/document/page/page_loadolder.cpp
    src/document/pdftext/pdfcolumns.cpp
    src/document/undo/undogroup.cpp
    src/document/undo/undoitem.cpp
    src/find/widgets/containerfindf_search.cpp
    src/platform/keyedunarchiver.cpp
    src/platform/ownfolder.cpp
    tests/binder/bindersavecrash_test.cpp
    tests/document/htmlpage_test.cpp
    tests/document/pagequietload_test.cpp)

# Marks the files above in the calling directory (a source file's properties are its directory's).
get_filename_component(PINLOFT_TREE ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
function(pinloft_unity_alone)
    list(TRANSFORM PINLOFT_UNITY_ALONE PREPEND ${PINLOFT_TREE}/ OUTPUT_VARIABLE files)
    set_source_files_properties(${files} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
