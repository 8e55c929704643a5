# add_suite_package(NAME SOURCES... [DIRECTORY dir])
# A suite package is a shared library named exactly as the package (no "lib" prefix),
# so that the loader can find "_mrv" as "_mrv.so" and the dynamic linker resolves the
# packages a package links against from the same folder. The packages of the program's own
# folder are installed, in lib/retaguarda/packages; those built elsewhere (DIRECTORY) are not.
function(add_suite_package name)
    cmake_parse_arguments(ARG "" "DIRECTORY" "" ${ARGN})
    set(installed FALSE)
    if(NOT ARG_DIRECTORY)
        set(ARG_DIRECTORY ${RETAGUARDA_PACKAGES_DIR})
        set(installed TRUE)
    endif()
    add_library(${name} SHARED ${ARG_UNPARSED_ARGUMENTS})
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        LIBRARY_OUTPUT_DIRECTORY ${ARG_DIRECTORY}
        BUILD_RPATH "$ORIGIN"
        INSTALL_RPATH "$ORIGIN")
    # Inline variables, static members of templates and statics in inline functions would
    # otherwise become unique symbols, and the dynamic loader never unloads a library that
    # holds one: the package would stay mapped after its last release, its detach step
    # would never run and the next load would find its old state.
    target_compile_options(${name} PRIVATE -fno-gnu-unique)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    if(installed)
        install(TARGETS ${name} LIBRARY DESTINATION ${RETAGUARDA_INSTALL_PACKAGES_DIR} COMPONENT retaguarda)
    endif()
endfunction()
