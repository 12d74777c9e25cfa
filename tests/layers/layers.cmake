# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DCOMPILER=c++ -DINCLUDES=file -DPROBE=probe.cpp -P layers.cmake
file(STRINGS ${INCLUDES} directories)
set(flags -std=c++20 -fPIC -fsyntax-only)
foreach(directory IN LISTS directories)
  list(APPEND flags -I${directory})
endforeach()

function(probe header result output)
  execute_process(
    COMMAND ${COMPILER} ${flags} "-DPROBE_INCLUDE=\"${header}\"" ${PROBE}
    RESULT_VARIABLE code
    ERROR_VARIABLE errors
    OUTPUT_QUIET)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${errors}" PARENT_SCOPE)
endfunction()

# What canvas/ stands on compiles, so a failure below is the layers' doing.
probe("toolkit/units.h" code errors)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "canvas/ cannot include toolkit/units.h:\n${errors}")
endif()

# An upward include does not.
probe("app/form.h" code errors)
if(code EQUAL 0)
  message(FATAL_ERROR "canvas/ includes app/form.h, a header of a higher layer")
endif()
if(NOT errors MATCHES "app/form.h: No such file")
  message(FATAL_ERROR "app/form.h fails in canvas/ for another reason:\n${errors}")
endif()
message(STATUS "canvas/ reaches toolkit/, not app/")
