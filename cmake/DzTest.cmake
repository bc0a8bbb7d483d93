# dz_add_test(<name> SOURCES <files...> LIBS <libs...> [DB] [BROWSER] [WM])
#
# Registers one Qt Test executable. Every test runs in its own temporary working
# directory (see tests/support/TestWorkDir). DB tests are registered twice: once
# through QSQLITE and once through QODBC with unixODBC's SQLite3 driver.
# BROWSER tests run under xvfb-run, since Qt WebEngine wants a real display server.
# WM tests run there under the openbox window manager too, which alone honours or
# refuses what a window asks for (a maximized state, a position).
function(dz_add_test name)
  cmake_parse_arguments(T "DB;BROWSER;WM" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE dz_testsupport ${T_LIBS} Qt6::Test)
  set(env "LANG=C.UTF-8" "LC_ALL=C.UTF-8" "DZ_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
          # the main window starts the browser, and Qt WebEngine's own Chromium code frees
          # objects through mismatched sizes, which the address sanitizer would report on
          # every page torn down
          "ASAN_OPTIONS=detect_leaks=0:new_delete_type_mismatch=0"
          "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
          # the browser reaches only 127.0.0.1: everything else goes to a proxy that is not there
          "QTWEBENGINE_CHROMIUM_FLAGS=--proxy-server=127.0.0.1:9")
  if(T_BROWSER OR T_WM)
    set(cmd xvfb-run -a -s "-screen 0 1600x1200x24")
    if(T_WM)
      list(APPEND cmd ${CMAKE_SOURCE_DIR}/tests/support/with-window-manager.sh)
    endif()
    list(APPEND cmd $<TARGET_FILE:${name}>)
    set(labels browser)
  else()
    set(cmd $<TARGET_FILE:${name}>)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
    set(labels unit)
  endif()
  if(T_DB)
    foreach(dbms SQLITE ODBC)
      string(TOLOWER ${dbms} suffix)
      add_test(NAME ${name}_${suffix} COMMAND ${cmd})
      set_tests_properties(${name}_${suffix} PROPERTIES
        ENVIRONMENT "${env};DZ_TEST_DBMS=${dbms}" LABELS "${labels};db" TIMEOUT 300)
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${cmd})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" LABELS "${labels}" TIMEOUT 300)
  endif()
endfunction()
