# The layer check must find every wrong include of the small tree in layer_fixtures/ and let the allowed ones be.
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURE_DIR} -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(result EQUAL 0)
  message(FATAL_ERROR "The layer check passed a tree with wrong includes.")
endif()
set(expected
  "src/notation/SequenceRows.cpp: #include \"functions/StretchData.h\""
  "src/functions/frag/Win_Frag.cpp: #include \"functions/mw/Win_MW.h\" (another function's folder)"
  "src/functions/helix/HelixPainter.cpp: #include \"shell/Win_MDI.h\" (the desktop layer)"
  "cli/commands/Cmd_Frag.cpp: #include \"shell/StringGrid.h\" (the desktop layer)"
  "src/paint/GraphicOption.cpp: #include \"charts/Win_MSSpectra.h\" (the desktop layer)")
foreach(line IN LISTS expected)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The layer check did not report: ${line}\nIt said:\n${out}")
  endif()
endforeach()
foreach(allowed "Win_HPLC.h" "Proc_Frag.h" "Proc_Helix.h" "DataCollector.h")
  string(FIND "${out}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "The layer check refused an allowed include (${allowed}):\n${out}")
  endif()
endforeach()

# The same tree's frag command includes its function's folder, which does not declare it.
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURE_DIR} -P ${COMMANDS_CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(FIND "${out}" "cli/commands/Cmd_Frag.cpp: \"frag\" is not among the commands of functions/frag" at)
if(result EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "The command check did not find the undeclared frag command:\n${out}")
endif()
