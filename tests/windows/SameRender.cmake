# Renders a preview with the quiltra tool of a Linux build and of this
# Windows build, with the same arguments ("|"-separated in ARGUMENTS), and
# compares the two pictures with idiff (OpenImageIO's tools).
#
#   cmake -DLINUX_TOOL=... -DWINDOWS_TOOL=... -DRUN=<wine runner> -DIDIFF=<idiff>
#         -DNAME=... -DFOLDER=<scratch folder> -DARGUMENTS=... -P SameRender.cmake
#
# The two builds decode the same texels (the sample textures are 8-bit PNG
# files, read exactly by both) and shade them with the same bits, but filter
# them differently: the Linux host through OpenImageIO's texture cache, which
# makes its own MIP levels and footprints, the Windows host through its own
# box-averaged MIP levels (host/ImagePyramid.cpp). Measured on the sample
# textures at 640x480: at most 3/255 apart with pyramidal filtering, 2/255
# unfiltered. The thresholds leave room for that and nothing more:
#   a pixel fails beyond 0.02 (5/255) in any channel; at most 1 % of the
#   pixels may fail; none may be more than 0.1 (25/255) apart.
# A failure leaves both pictures and a difference image, ten times
# brightened, in FOLDER.
cmake_policy(VERSION 3.25)
string(REPLACE "|" ";" arguments "${ARGUMENTS}")

if(NOT EXISTS "${LINUX_TOOL}")
  message(FATAL_ERROR "no Linux quiltra tool at ${LINUX_TOOL}: build the ci preset first "
                      "(or set QUILTRA_LINUX_TOOL)")
endif()
file(MAKE_DIRECTORY "${FOLDER}")
set(linux_picture "${FOLDER}/${NAME}-linux.png")
set(windows_picture "${FOLDER}/${NAME}-windows.png")
set(difference "${FOLDER}/${NAME}-difference.png")
file(REMOVE "${linux_picture}" "${windows_picture}" "${difference}")

execute_process(COMMAND "${LINUX_TOOL}" render ${arguments} --quiet -o "${linux_picture}"
  RESULT_VARIABLE linux_status ERROR_VARIABLE linux_errors)
# The Windows program writes into its working folder, which Wine sees as a
# drive of its own.
get_filename_component(windows_name "${windows_picture}" NAME)
execute_process(COMMAND "${RUN}" "${WINDOWS_TOOL}" render ${arguments} --quiet -o "${windows_name}"
  WORKING_DIRECTORY "${FOLDER}" RESULT_VARIABLE windows_status ERROR_VARIABLE windows_errors)
if(NOT linux_status EQUAL 0 OR NOT windows_status EQUAL 0)
  message(FATAL_ERROR "exit status: Linux ${linux_status}, Windows ${windows_status}\n"
                      "${linux_errors}${windows_errors}")
endif()
if(NOT linux_errors STREQUAL "" OR NOT windows_errors STREQUAL "")
  message(FATAL_ERROR "the tools warned:\n${linux_errors}${windows_errors}")
endif()

execute_process(COMMAND "${IDIFF}" -fail 0.02 -failpercent 1 -hardfail 0.1 -scale 10
                        -o "${difference}" "${linux_picture}" "${windows_picture}"
  RESULT_VARIABLE compared OUTPUT_VARIABLE report ERROR_VARIABLE report_errors)
# idiff: 0 the same, 1 within the warning thresholds, 2 failed, 3 or more
# could not compare.
if(NOT compared EQUAL 0 AND NOT compared EQUAL 1)
  message(FATAL_ERROR "the pictures differ beyond the thresholds (idiff status ${compared}); "
                      "see ${FOLDER}:\n${report}${report_errors}")
endif()
file(REMOVE "${difference}")
message(STATUS "${report}")
