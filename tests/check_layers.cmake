# Fails when a file includes a layer it must not use:
# - a core file includes a core folder above its own (the core folders, lowest first: each may use only those
#   before it and itself). Window files (Win_*) belong to the desktop layer, painter files (*Painter.*, and
#   src/paint) to the picture layer, which may use the whole core;
# - a function folder includes another function's folder (the digest hands its fragments to the HPLC
#   chromatogram: that one arrow is allowed);
# - the picture layer or the command line includes the desktop layer (src/shell, src/charts, window files).
set(order common base data engine notation functions)
set(problems "")

function(includes_of file out)
  file(STRINGS ${file} lines REGEX "^#include \"")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(report file line)
  file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
  set(problems "${problems}  ${relative}: ${line}\n" PARENT_SCOPE)
endfunction()

# A file of the picture layer or the command line.
function(check_not_desktop file)
  includes_of(${file} lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "^#include \"(shell|charts)/" OR line MATCHES "^#include \"([^\"]*/)?Win_[^\"]*\"")
      report(${file} "${line} (the desktop layer)")
    endif()
  endforeach()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

list(LENGTH order count)
math(EXPR last "${count} - 1")
foreach(rank RANGE ${last})
  list(GET order ${rank} folder)
  file(GLOB_RECURSE files "${SOURCE_DIR}/src/${folder}/*.h" "${SOURCE_DIR}/src/${folder}/*.cpp")
  foreach(file IN LISTS files)
    get_filename_component(name ${file} NAME)
    if(name MATCHES "^Win_")
      continue()
    endif()
    if(name MATCHES "Painter\\.(h|cpp)$")
      check_not_desktop(${file})
      continue()
    endif()
    includes_of(${file} lines)
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^#include \"[a-z]+/")
        continue()
      endif()
      string(REGEX REPLACE "^#include \"([a-z]+)/.*" "\\1" used "${line}")
      list(FIND order ${used} usedRank)
      if(usedRank EQUAL -1 OR usedRank GREATER rank)
        report(${file} "${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

# Function folders keep to themselves.
file(GLOB_RECURSE files "${SOURCE_DIR}/src/functions/*/*.h" "${SOURCE_DIR}/src/functions/*/*.cpp")
foreach(file IN LISTS files)
  file(RELATIVE_PATH relative ${SOURCE_DIR}/src/functions ${file})
  string(REGEX REPLACE "/.*" "" own "${relative}")
  includes_of(${file} lines)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^#include \"functions/([a-z]+)/")
      continue()
    endif()
    set(used ${CMAKE_MATCH_1})
    if(NOT used STREQUAL own AND NOT (own STREQUAL "digest" AND used STREQUAL "hplc"))
      report(${file} "${line} (another function's folder)")
    endif()
  endforeach()
endforeach()

# The picture library and the command line stay off the desktop layer.
file(GLOB_RECURSE files "${SOURCE_DIR}/src/paint/*.h" "${SOURCE_DIR}/src/paint/*.cpp" "${SOURCE_DIR}/cli/*.h"
  "${SOURCE_DIR}/cli/*.cpp")
foreach(file IN LISTS files)
  check_not_desktop(${file})
endforeach()

if(problems)
  message(FATAL_ERROR "Files that include a layer they must not use (core folders, lowest first: ${order}):\n"
    "${problems}")
endif()
