# Writes the twin of the main window's definition: the same .ui with each
# custom widget replaced by the Qt class it extends, and without the custom
# widgets' declarations, so that uic builds the window of plain Qt widgets.
#   cmake -DINPUT=<u_frmMain.ui> -DOUTPUT=<twin .ui> -P twinui.cmake
# A custom widget that does not say what it extends stops the build, and so
# does a definition without custom widgets, so that the twin never silently
# stops being the window's.

file(READ "${INPUT}" ui)

string(REGEX MATCH "<customwidgets>.*</customwidgets>" declarations "${ui}")
if(NOT declarations)
  message(FATAL_ERROR "${INPUT} declares no custom widgets")
endif()
string(REPLACE "</customwidget>" "</customwidget>;" declarationList "${declarations}")

set(replaced 0)
foreach(declaration IN LISTS declarationList)
  if(NOT declaration MATCHES "<class>([^<]*)</class>")
    continue()
  endif()
  set(custom "${CMAKE_MATCH_1}")
  if(NOT declaration MATCHES "<extends>([^<]*)</extends>")
    message(FATAL_ERROR "${INPUT}: ${custom} does not say what it extends")
  endif()
  set(base "${CMAKE_MATCH_1}")
  string(REPLACE "class=\"${custom}\"" "class=\"${base}\"" ui "${ui}")
  math(EXPR replaced "${replaced} + 1")
endforeach()
if(replaced EQUAL 0)
  message(FATAL_ERROR "${INPUT}: no custom widget could be read")
endif()

string(REGEX REPLACE "[ \t]*<customwidgets>.*</customwidgets>[ \t]*\r?\n?" "" ui "${ui}")
file(WRITE "${OUTPUT}" "${ui}")
