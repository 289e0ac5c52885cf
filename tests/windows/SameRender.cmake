# Renders a preview with the quiltra tool of a Linux build and of this
# Windows build, with the same arguments ("|"-separated in ARGUMENTS), and
# compares the two pictures with idiff (OpenImageIO's tools), within the
# thresholds named by THRESHOLDS.
#
#   cmake -DLINUX_TOOL=... -DWINDOWS_TOOL=... -DRUN=<wine runner> -DIDIFF=<idiff>
#         -DNAME=... -DTHRESHOLDS=strict|filtered-in-perspective
#         -DFOLDER=<scratch folder> -DARGUMENTS=... -P SameRender.cmake
#
# The two builds decode the same texels (the sample textures are 8-bit PNG
# files, read exactly by both) and shade them with the same bits, but filter
# them differently: the Linux host through OpenImageIO's texture cache, which
# makes its own MIP levels and footprints, the Windows host through its own
# box-averaged MIP levels (host/ImagePyramid.cpp).
#
# strict: measured on the sample textures at 640x480, at most 3/255 apart
# with pyramidal filtering in the flat view, 2/255 unfiltered in either view
# (where the perspective view's camera, lamp, bump and antialiasing come to
# the same bits). The thresholds leave room for that and nothing more:
#   a pixel fails beyond 0.02 (5/255) in any channel; at most 1 % of the
#   pixels may fail; none may be more than 0.1 (25/255) apart.
#
# filtered-in-perspective: in perspective every footprint differs from the
# next, long and thin toward the distance, and falls between MIP levels where
# the two hosts' levels differ most, on thin bright lines such as a mosaic's
# grout; the bump's slopes, differences of filtered lookups, double those
# differences and the lamp brightens them. Measured on the default scene
# (planks, 640x480): 1.16 % of the pixels beyond 0.02, 0.14 % beyond 0.04,
# 0.05 % beyond 0.05, at most 0.114 apart (0.81 %, 0.07 %, 0.01 % and 0.071
# without the bump; grid 0.46 % beyond 0.04 at most 0.09; bricks 0.05 %
# beyond 0.04, at most 0.063). The thresholds are about 3.5 and 1.75 times
# those figures:
#   a pixel fails beyond 0.04 (10/255); at most 0.5 % of the pixels may fail;
#   none may be more than 0.2 (51/255) apart.
# A tile with another image or tint than the Linux build gives, or a light
# or bump that differs, is far beyond them.
#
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

if(THRESHOLDS STREQUAL "strict")
  set(thresholds -fail 0.02 -failpercent 1 -hardfail 0.1)
elseif(THRESHOLDS STREQUAL "filtered-in-perspective")
  set(thresholds -fail 0.04 -failpercent 0.5 -hardfail 0.2)
else()
  message(FATAL_ERROR "THRESHOLDS must be strict or filtered-in-perspective, not \"${THRESHOLDS}\"")
endif()
execute_process(COMMAND "${IDIFF}" ${thresholds} -scale 10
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
