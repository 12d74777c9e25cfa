# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DCOMPILER=c++ -DINCLUDES_DIR=folder -DPROBE=probe.cpp -P layers.cmake
function(probe layer header result output)
  file(STRINGS ${INCLUDES_DIR}/${layer}-includes.txt directories)
  set(flags -std=c++20 -fPIC -fsyntax-only)
  foreach(directory IN LISTS directories)
    list(APPEND flags -I${directory})
  endforeach()
  execute_process(
    COMMAND ${COMPILER} ${flags} "-DPROBE_INCLUDE=\"${header}\"" ${PROBE}
    RESULT_VARIABLE code
    ERROR_VARIABLE errors
    OUTPUT_QUIET)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${errors}" PARENT_SCOPE)
endfunction()

# layer reaches `below` and not `above`.
function(check layer below above)
  # What the layer stands on compiles, so a failure below is the layers' doing.
  probe(${layer} ${below} code errors)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${layer}/ cannot include ${below}:\n${errors}")
  endif()
  # An upward include does not.
  probe(${layer} ${above} code errors)
  if(code EQUAL 0)
    message(FATAL_ERROR "${layer}/ includes ${above}, a header of a higher layer")
  endif()
  if(NOT errors MATCHES "${above}: No such file")
    message(FATAL_ERROR "${above} fails in ${layer}/ for another reason:\n${errors}")
  endif()
  message(STATUS "${layer}/ reaches ${below}, not ${above}")
endfunction()

check(canvas "toolkit/units.h" "app/form.h")
check(rtf "rtf/reader.h" "toolkit/units.h")
