# brelok_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One Qt Test executable, registered with CTest, run headless.
function(brelok_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    qt_add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        TIMEOUT 600)
endfunction()

# brelok_rendered_images(<target> <image.svg>=<key>=<size>[,<size>...] ...)
# Draws each SVG image at each of its sizes when <target> is built, into a source of the
# target that defines brelok::renderedImage(key, size).
function(brelok_rendered_images target)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/rendered_images.cpp)
    set(svgs)
    foreach(entry IN LISTS ARGN)
        string(REPLACE "=" ";" parts "${entry}")
        list(GET parts 0 svg)
        list(APPEND svgs "${svg}")
    endforeach()
    # What the sanitizers would report at the tool's end is the toolkit's, not the program's.
    add_custom_command(OUTPUT ${source}
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                $<TARGET_FILE:render_icons> ${source} ${ARGN}
        DEPENDS render_icons ${svgs}
        COMMENT "Drawing the program's images"
        VERBATIM)
    target_sources(${target} PRIVATE ${source})
endfunction()
