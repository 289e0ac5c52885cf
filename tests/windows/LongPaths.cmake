# On Windows a path ends before 260 characters, and so does what the host's
# "Open files" takes: the tool leaves longer ones out, with one line naming
# each, whether it is given by its folder or one by one, and keeps the
# others; with every image left out it refuses the run.
#
#   cmake -DWINDOWS_TOOL=... -DRUN=<wine runner> -DIMAGE=<an image> -DFOLDER=<scratch> -P LongPaths.cmake
cmake_policy(VERSION 3.25)

file(REMOVE_RECURSE "${FOLDER}")
set(deep "${FOLDER}")
string(LENGTH "${deep}" length)
while(length LESS 225)
  string(APPEND deep "/dddddddddddddddddddd")
  string(LENGTH "${deep}" length)
endwhile()
file(MAKE_DIRECTORY "${deep}")
set(short "${deep}/short.png")
set(long "${deep}/a-name-long-enough-to-pass-the-systems-limit-of-paths.png")
file(COPY_FILE "${IMAGE}" "${short}")
file(COPY_FILE "${IMAGE}" "${long}")
string(LENGTH "${short}" short_length)
string(LENGTH "${long}" long_length)
if(NOT short_length LESS 260 OR long_length LESS 260)
  message(FATAL_ERROR "paths of ${short_length} and ${long_length} characters")
endif()

# One line for the long file, and only the short one in the table.
foreach(given "--dir|${deep}" "${short}|${long}")
  string(REPLACE "|" ";" arguments "${given}")
  execute_process(COMMAND "${RUN}" "${WINDOWS_TOOL}" picks ${arguments} --keys 1-3
    OUTPUT_VARIABLE out ERROR_VARIABLE errors RESULT_VARIABLE status)
  string(STRIP "${errors}" errors)
  # The folder's files are named with the system's separator.
  string(FIND "${errors}" "quiltra picks: warning: left out: " at)
  string(FIND "${errors}" "-of-paths.png: a path of 260 characters or more" why)
  if(NOT status EQUAL 0 OR NOT at EQUAL 0 OR why EQUAL -1 OR errors MATCHES "\n")
    message(FATAL_ERROR "picks ${given}: status ${status}, stderr:\n${errors}")
  endif()
  string(FIND "${out}" "short.png" shortAt)
  string(FIND "${out}" "a-name-long" longAt)
  if(shortAt EQUAL -1 OR NOT longAt EQUAL -1)
    message(FATAL_ERROR "picks ${given}: the table holds\n${out}")
  endif()
endforeach()

# Nothing left: refused before any work.
execute_process(COMMAND "${RUN}" "${WINDOWS_TOOL}" picks "${long}" --keys 1
  OUTPUT_VARIABLE out ERROR_VARIABLE errors RESULT_VARIABLE status)
string(FIND "${errors}" "every image is left out" at)
if(NOT status EQUAL 2 OR at EQUAL -1)
  message(FATAL_ERROR "picks of the long file alone: status ${status}, stderr:\n${errors}")
endif()
file(REMOVE_RECURSE "${FOLDER}")
message(STATUS "paths of ${long_length} characters left out with a line")
