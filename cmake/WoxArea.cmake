# One static library per area of the program. The sources of an area are found by
# globbing, so adding a unit needs no edit here; CONFIGURE_DEPENDS picks new files up.
#
#   wox_area(<name> DIR <dir under src> [DEPS <targets>] [QT <components>] [LIBS <libs>])
#
# Creates wox_<name> from src/<dir>/*.cpp (not recursing) and, when src/<dir>/ui holds
# sources, wox_<name>_ui linking wox_<name> and the window library.

set(WOX_PCH_HEADERS
  <algorithm> <cstdint> <functional> <map> <memory> <optional> <stdexcept> <string> <vector>
  <QtCore/QByteArray> <QtCore/QDateTime> <QtCore/QHash> <QtCore/QList> <QtCore/QMap>
  <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant>)

# Three precompiled headers serve every target: the logic one, the windows one (with Qt
# Widgets) and the tests' one (with GoogleTest). Each is built once by a small owner target and
# reused by the others, instead of once per target: the flags that shape the Qt headers
# (wox_apply_common's definitions, the build type) are the same for all of them.
# Test code is compiled without optimisation: it runs little of its own (the program's libraries
# keep theirs) and compiles in well under half the time, the largest share of a fresh build.
set(WOX_TEST_COMPILE_OPTIONS -O0)

function(wox_pch_owner name)
  set(src ${CMAKE_BINARY_DIR}/wox_pch/${name}.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// the owner of a shared precompiled header\n")
  endif()
  add_library(${name} OBJECT ${src})
  target_link_libraries(${name} PRIVATE ${ARGN})
  wox_apply_common(${name})
endfunction()

function(wox_apply_common target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
  if(WOX_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()

function(wox_area name)
  cmake_parse_arguments(A "" "DIR" "DEPS;QT;LIBS;UI_DEPS;UI_QT" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/src/${A_DIR})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(NOT srcs)
    return()   # declared ahead of its first unit
  endif()
  add_library(wox_${name} STATIC ${srcs})
  target_include_directories(wox_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  set(qtlibs Qt6::Core)
  foreach(c IN LISTS A_QT)
    list(APPEND qtlibs Qt6::${c})
  endforeach()
  set(deps)
  foreach(d IN LISTS A_DEPS)
    if(TARGET ${d})
      list(APPEND deps ${d})
    endif()
  endforeach()
  target_link_libraries(wox_${name} PUBLIC ${deps} ${qtlibs} ${A_LIBS})
  if(NOT TARGET wox_pch_logic)
    wox_pch_owner(wox_pch_logic Qt6::Core Qt6::Gui)
    target_precompile_headers(wox_pch_logic PRIVATE ${WOX_PCH_HEADERS})
  endif()
  target_precompile_headers(wox_${name} REUSE_FROM wox_pch_logic)
  wox_apply_common(wox_${name})

  file(GLOB uisrcs CONFIGURE_DEPENDS ${dir}/ui/*.cpp ${dir}/ui/*.h)
  if(uisrcs)
    add_library(wox_${name}_ui STATIC ${uisrcs})
    set(uiqt Qt6::Widgets)
    foreach(c IN LISTS A_UI_QT)
      list(APPEND uiqt Qt6::${c})
    endforeach()
    set(uideps)
    foreach(d IN LISTS A_UI_DEPS)
      if(TARGET ${d})
        list(APPEND uideps ${d})
      endif()
    endforeach()
    target_link_libraries(wox_${name}_ui PUBLIC wox_${name} ${uideps} ${uiqt})
    if(NOT TARGET wox_pch_ui)
      wox_pch_owner(wox_pch_ui Qt6::Widgets)
      target_precompile_headers(wox_pch_ui PRIVATE ${WOX_PCH_HEADERS} <QtWidgets/QWidget>)
    endif()
    target_precompile_headers(wox_${name}_ui REUSE_FROM wox_pch_ui)
    wox_apply_common(wox_${name}_ui)
  endif()
endfunction()

# One test executable per area: tests/<dir>/*.cpp with the shared test main.
#   wox_tests(<name> DIR <dir under tests> LIBS <targets>
#             [SHARDS <n>] [ENGINE <gtest filter>] [ENGINE_APART <gtest filter>]
#             [POLISH <gtest filter>])
#
# ctest runs the executable as <n> processes (gtest's own sharding), each running its share of
# the cases in one process in a shuffled order: a process start costs more than most cases, and
# the shuffle keeps every case honest about what it leaves behind (the test main gives each case
# a fresh root of its own). ENGINE names the cases that start the browser engine: they run as one
# more process labelled "engine" (the sanitizer run treats Chromium's own reports apart);
# ENGINE_APART names engine cases (matched by ENGINE too) that run as a process of their own,
# beside the other engine cases instead of after them. POLISH names the cases that touch names
# and paths: they run once more with Polish letters in the identity, the data root and every
# test folder (testenv::nazwa).
function(wox_tests name)
  cmake_parse_arguments(A "" "DIR;SHARDS;ENGINE;ENGINE_APART;POLISH" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${A_DIR}/*.cpp ${CMAKE_SOURCE_DIR}/tests/${A_DIR}/*.h)
  if(NOT srcs)
    return()
  endif()
  set(libs)
  foreach(l IN LISTS A_LIBS)
    if(TARGET ${l})
      list(APPEND libs ${l})
    endif()
  endforeach()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE wox_testsupport ${libs})
  target_compile_definitions(test_${name} PRIVATE
    WOX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    WOX_TEST_REFERENCE="${CMAKE_SOURCE_DIR}/tests/reference")
  if(NOT TARGET wox_pch_tests)
    wox_pch_owner(wox_pch_tests Qt6::Widgets GTest::gtest)
    target_compile_options(wox_pch_tests PRIVATE ${WOX_TEST_COMPILE_OPTIONS})
    target_precompile_headers(wox_pch_tests PRIVATE ${WOX_PCH_HEADERS} <gtest/gtest.h>)
  endif()
  target_precompile_headers(test_${name} REUSE_FROM wox_pch_tests)
  wox_apply_common(test_${name})
  target_compile_options(test_${name} PRIVATE ${WOX_TEST_COMPILE_OPTIONS})

  set(env "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1")
  # A sanitized build runs several times slower: its time limit is the one the sanitizer
  # runner passes to ctest (tools/sanitizers/run-tests.sh), not the plain build's.
  set(timeout TIMEOUT 900)
  if(WOX_SANITIZE)
    set(timeout)
  endif()
  if(NOT A_SHARDS)
    set(A_SHARDS 1)
  endif()
  set(filter "")
  if(A_ENGINE)
    set(filter "--gtest_filter=-${A_ENGINE}")
    if(A_ENGINE_APART)
      add_test(NAME ${name}.engine COMMAND test_${name} --gtest_shuffle "--gtest_filter=${A_ENGINE}-${A_ENGINE_APART}")
      add_test(NAME ${name}.engine.apart COMMAND test_${name} --gtest_shuffle "--gtest_filter=${A_ENGINE_APART}")
      set_tests_properties(${name}.engine.apart PROPERTIES LABELS "${name};engine" ${timeout}
                           ENVIRONMENT "${env}")
    else()
      add_test(NAME ${name}.engine COMMAND test_${name} --gtest_shuffle "--gtest_filter=${A_ENGINE}")
    endif()
    set_tests_properties(${name}.engine PROPERTIES LABELS "${name};engine" ${timeout}
                         ENVIRONMENT "${env}")
  endif()
  math(EXPR last "${A_SHARDS} - 1")
  if(A_ENGINE STREQUAL "*")
    set(last -1)   # every case starts the engine
  endif()
  set(i 0)
  while(i LESS_EQUAL last)
    set(test ${name})
    if(A_SHARDS GREATER 1)
      set(test ${name}.${i})
    endif()
    add_test(NAME ${test} COMMAND test_${name} --gtest_shuffle ${filter})
    set_tests_properties(${test} PROPERTIES LABELS ${name} ${timeout}
                         ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${i}")
    math(EXPR i "${i} + 1")
  endwhile()
  if(A_POLISH)
    set(polish "${A_POLISH}")
    if(A_ENGINE)
      set(polish "${A_POLISH}-${A_ENGINE}")
    endif()
    add_test(NAME ${name}.polskie COMMAND test_${name} --gtest_shuffle "--gtest_filter=${polish}")
    set_tests_properties(${name}.polskie PROPERTIES LABELS ${name} ${timeout}
                         ENVIRONMENT "${env};WOX_TEST_NAZWY=polskie")
  endif()
endfunction()
