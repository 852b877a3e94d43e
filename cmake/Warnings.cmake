# Our own targets call vym_target_defaults(); outside code keeps its own flags.
function(vym_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers)
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY
    VYM_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")
endfunction()

# A test executable of one area: links what it asks for, runs offscreen, carries its label.
# INCLUDES are folders below the source root; DEPENDS, targets built first.
function(vym_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS;INCLUDES;DEPENDS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  vym_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} VymTestSupport GTest::gtest)
  foreach(dir ${T_INCLUDES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/${dir})
  endforeach()
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  # Tests of the shipped definition read it as the build lays it out, generated files included.
  target_compile_definitions(${name} PRIVATE VYM_BUILT_DEFINITION_DIR="${CMAKE_BINARY_DIR}/bin/definition/")
  add_dependencies(${name} vym_definition)
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${T_LABEL}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VYM_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()
