# Copies the sample textures of a Linux build into a cross build's tool folder.
#
#   cmake -DFROM=<samples of a Linux build> -DTO=<folder> -P CopySamples.cmake
cmake_policy(VERSION 3.25)
file(GLOB samples "${FROM}/*.png")
if(NOT samples)
  message(FATAL_ERROR "no sample textures in ${FROM}: build the ci preset first "
                      "(or set QUILTRA_LINUX_SAMPLES)")
endif()
file(MAKE_DIRECTORY "${TO}")
file(COPY ${samples} DESTINATION "${TO}")
