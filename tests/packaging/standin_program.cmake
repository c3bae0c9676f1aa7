# A CPack pre-build script for the package test: the program in the staging folder is replaced
# by a small stand-in (a copy of true(1)), so that packing and checking the package take
# seconds instead of compressing and scanning the test build's program with its sanitizers.
# What the test checks is the package around the program; tools/package checks the real one.
file(GLOB programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/pinloft")
if(NOT programs)
    message(FATAL_ERROR "no program in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin")
endif()
file(COPY_FILE /usr/bin/true "${programs}")
# The PDF text module stays (lintian reads the package's shared objects), stripped as the real
# package's is.
file(GLOB modules LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/lib/pinloft/modules/*.so")
find_program(strip_program strip REQUIRED)
foreach(module IN LISTS modules)
    execute_process(COMMAND ${strip_program} --strip-unneeded "${module}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
