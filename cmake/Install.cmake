# The installed tree: libraries, the sample host with its definition, the headers and the CMake package,
# all under one prefix and relative to each other.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VYM_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/VymFrameLib)
set(VYM_INSTALL_DEFINITION_DIR ${VYM_INSTALL_DATADIR}/definition)
set(VYM_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/VymFrameLib)
# The platform's folders (com, ui, xml...) are too generic to lie in a host's include path: installed,
# they go below a folder of the platform's name, and every include of them says so.
set(VYM_PLATFORM_HEADER_DIRS utils log xml com vantrel datalayer ui grid browser)
file(RELATIVE_PATH VYM_LIBDIR_FROM_BINDIR /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
file(RELATIVE_PATH VYM_DATADIR_FROM_BINDIR /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${VYM_INSTALL_DATADIR})

# A shared library of ours: versioned file and SONAME; it finds its neighbours beside itself.
function(vym_shared_library target)
  set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
endfunction()

# A program of the installed tree: it finds our libraries beside itself in the build tree and in the
# folder of libraries once installed.
function(vym_install_program target)
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN;$ORIGIN/${VYM_LIBDIR_FROM_BINDIR}")
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# Installs the headers below FROM into the include folder TO, their includes of platform headers
# prefixed with the platform's folder. Read at install time, so a new header needs no reconfiguring.
function(vym_install_headers from to)
  install(CODE "
    set(VYM_HEADERS_FROM \"${from}\")
    set(VYM_HEADERS_TO \"${CMAKE_INSTALL_INCLUDEDIR}/${to}\")
    set(VYM_PLATFORM_HEADER_DIRS \"${VYM_PLATFORM_HEADER_DIRS}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/InstallHeaders.cmake\")")
endfunction()

function(vym_install_package)
  vym_install_headers(${PROJECT_SOURCE_DIR}/include/VymFrameLib VymFrameLib)
  vym_install_headers(${PROJECT_SOURCE_DIR}/platform VymPlatform)
  vym_install_headers(${PROJECT_SOURCE_DIR}/host/components VymHost)
  install(TARGETS VymPlatform VymHostComponents EXPORT VymFrameLibTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  # Loaded at run time, never linked: the package names its file instead of offering a target.
  install(TARGETS VymFrameLib LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/definition/ DESTINATION ${VYM_INSTALL_DEFINITION_DIR})
  install(EXPORT VymFrameLibTargets NAMESPACE VymFrameLib:: DESTINATION ${VYM_INSTALL_CMAKEDIR})

  set(VYM_INSTALL_PAGE_LIBRARY ${CMAKE_INSTALL_LIBDIR}/libVymFrameLib.so.${PROJECT_VERSION_MAJOR})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VymFrameLibConfig.cmake.in
    ${CMAKE_BINARY_DIR}/VymFrameLibConfig.cmake
    INSTALL_DESTINATION ${VYM_INSTALL_CMAKEDIR}
    PATH_VARS VYM_INSTALL_PAGE_LIBRARY VYM_INSTALL_DEFINITION_DIR CMAKE_INSTALL_BINDIR)
  write_basic_package_version_file(${CMAKE_BINARY_DIR}/VymFrameLibConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_BINARY_DIR}/VymFrameLibConfig.cmake ${CMAKE_BINARY_DIR}/VymFrameLibConfigVersion.cmake
    DESTINATION ${VYM_INSTALL_CMAKEDIR})
endfunction()
