# Our own targets call vym_target_defaults(); outside code keeps its own flags.
function(vym_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers)
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY)
endfunction()

# A test executable of one area: links what it asks for, carries its label. It runs on the platform
# QT_QPA_PLATFORM names, offscreen when none is named (tests/support/TestMain.cpp).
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
  add_dependencies(${name} vym_definition)
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${T_LABEL}"
    ENVIRONMENT "VYM_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()
