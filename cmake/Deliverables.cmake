# Helpers for each kind of deliverable.
#
#   vantoro_module(<Name> DEST <folder> [EXPORTS sym...] [EXPORTS_FILE file] SOURCES ... [LIBS ...] [QT_PCH])
#       A plug-in module or service library: a MODULE library named <Name>.so (no "lib"
#       prefix) in the application root's <folder> (CommonLib, ChildForms, ...). Only the
#       listed extern "C" entry points stay in its dynamic symbol table (linker version script);
#       the static libraries it links are kept out of its exports.
#   vantoro_static(<name> SOURCES ... [LIBS ...] [QT_PCH])    static, position-independent code
#   vantoro_shared(<name> SOURCES ... [LIBS ...] [QT_PCH])    a platform shared library (one instance a process)
#   vantoro_program(<Name> SOURCES ... [LIBS ...] [QT_PCH])   a program in the application root
#   vantoro_test(<name> SOURCES ... [LIBS ...] [QT_PCH])      a GoogleTest program run by CTest
#   vantoro_benchmark(<name> SOURCES ... [LIBS ...])          a Google Benchmark program, never run by CTest
#
# QT_PCH reuses one precompiled header of Qt Widgets and the standard library.

set(_vantoro_kw_one DEST EXPORTS_FILE)
set(_vantoro_kw_multi SOURCES LIBS EXPORTS)

function(_vantoro_common target)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  if(A_LIBS)
    target_link_libraries(${target} PRIVATE ${A_LIBS})
  endif()
endfunction()

function(vantoro_module name)
  cmake_parse_arguments(A "QT_PCH" "${_vantoro_kw_one}" "${_vantoro_kw_multi}" ${ARGN})
  if(NOT A_DEST)
    message(FATAL_ERROR "vantoro_module(${name}): DEST <folder> is required")
  endif()
  add_library(${name} MODULE ${A_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${VANTORO_APP_ROOT}/${A_DEST})
  set(_syms ${A_EXPORTS})
  if(A_EXPORTS_FILE)
    file(STRINGS ${A_EXPORTS_FILE} _lines REGEX "^[A-Za-z_][A-Za-z0-9_]*$")
    list(APPEND _syms ${_lines})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${A_EXPORTS_FILE})
  endif()
  set(_map "{\n")
  if(_syms)
    string(APPEND _map "  global:\n")
    foreach(s ${_syms})
      string(APPEND _map "    ${s};\n")
    endforeach()
  endif()
  string(APPEND _map "  local: *;\n};\n")
  set(_mapfile ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports.map)
  file(CONFIGURE OUTPUT ${_mapfile} CONTENT "${_map}")
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL -Wl,--version-script=${_mapfile}
    -Wl,--no-undefined)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${_mapfile})
  _vantoro_common(${name} LIBS ${A_LIBS})
  if(A_QT_PCH)
    target_precompile_headers(${name} REUSE_FROM vantoro_qt_pch)
  endif()
endfunction()

function(vantoro_static name)
  cmake_parse_arguments(A "QT_PCH" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  if(A_LIBS)
    target_link_libraries(${name} PUBLIC ${A_LIBS})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(A_QT_PCH)
    target_precompile_headers(${name} REUSE_FROM vantoro_qt_pch)
  endif()
endfunction()

function(vantoro_shared name)
  cmake_parse_arguments(A "QT_PCH" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT A_SOURCES)
    # A part of the platform that has no content yet still links.
    set(A_SOURCES ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(CONFIGURE OUTPUT ${A_SOURCES} CONTENT "// empty\n")
  endif()
  add_library(${name} SHARED ${A_SOURCES})
  if(A_LIBS)
    target_link_libraries(${name} PUBLIC ${A_LIBS})
  endif()
  if(A_PRIVATE_LIBS)
    target_link_libraries(${name} PRIVATE ${A_PRIVATE_LIBS})
  endif()
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(A_QT_PCH)
    target_precompile_headers(${name} REUSE_FROM vantoro_qt_pch)
  endif()
endfunction()

function(vantoro_program name)
  cmake_parse_arguments(A "QT_PCH" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS OFF)
  _vantoro_common(${name} LIBS ${A_LIBS})
  if(A_QT_PCH)
    target_precompile_headers(${name} REUSE_FROM vantoro_qt_pch)
  endif()
endfunction()

function(vantoro_test name)
  if(NOT VANTORO_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "QT_PCH" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VANTORO_TEST_OUTPUT_DIRECTORY})
  _vantoro_common(${name} LIBS ${A_LIBS} vantoro_testkit GTest::gtest)
  if(A_QT_PCH)
    target_precompile_headers(${name} REUSE_FROM vantoro_qt_pch)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VANTORO_APP_ROOT=${VANTORO_APP_ROOT};VANTORO_TEST_LIBS=${VANTORO_TEST_OUTPUT_DIRECTORY}/libs")
endfunction()

# Every test source in a folder's tests/ becomes its own test program <prefix>_<file>.
function(vantoro_tests_from_folder prefix)
  cmake_parse_arguments(A "QT_PCH" "" "LIBS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  foreach(src ${_srcs})
    get_filename_component(_n ${src} NAME_WE)
    string(REGEX REPLACE "_test$" "" _n ${_n})
    if(A_QT_PCH)
      vantoro_test(${prefix}_${_n} SOURCES ${src} LIBS ${A_LIBS} QT_PCH)
    else()
      vantoro_test(${prefix}_${_n} SOURCES ${src} LIBS ${A_LIBS})
    endif()
  endforeach()
endfunction()

# A library that tests load at run time (dlopen); lands in build/tests/libs.
function(vantoro_test_library name)
  if(NOT VANTORO_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;EXPORTS" ${ARGN})
  add_library(${name} MODULE ${A_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${VANTORO_TEST_OUTPUT_DIRECTORY}/libs)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(A_LIBS)
    target_link_libraries(${name} PRIVATE ${A_LIBS})
  endif()
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
endfunction()

function(vantoro_benchmark name)
  if(NOT VANTORO_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  _vantoro_common(${name} LIBS ${A_LIBS} benchmark::benchmark)
endfunction()

# Lays the application root: numbered folders and default settings (appdata/), copying only
# what is missing so settings the program rewrote in the build tree are kept.
function(vantoro_layout_app_root)
  add_custom_target(app_root ALL
    COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR}/appdata -DDST=${VANTORO_APP_ROOT}
            -P ${PROJECT_SOURCE_DIR}/cmake/LayoutAppRoot.cmake
    COMMENT "Laying out the application root" VERBATIM)
endfunction()

# Every source in a folder's tests/libs/ becomes a test library <file>.so that tests dlopen
# from $VANTORO_TEST_LIBS (build/tests/libs).
function(vantoro_test_libraries_from_folder)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/libs/*.cpp)
  foreach(src ${_srcs})
    get_filename_component(_n ${src} NAME_WE)
    vantoro_test_library(${_n} SOURCES ${src} LIBS ${A_LIBS})
  endforeach()
endfunction()

# Every source in a folder's bench/ becomes a benchmark program bench_<prefix>_<file> in build/bench.
function(vantoro_benchmarks_from_folder prefix)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
  foreach(src ${_srcs})
    get_filename_component(_n ${src} NAME_WE)
    vantoro_benchmark(bench_${prefix}_${_n} SOURCES ${src} LIBS ${A_LIBS})
  endforeach()
endfunction()
