# The installed tree, relocatable: every run path is relative to the file
# that carries it, so the tree works wherever it is copied.
#
#   bin/quiltra                       the tool (bin/host.dll on Windows)
#   lib/libhost.so                    the substitute host
#   lib/quiltra/Quiltra.dlt           the plug-in, where the tool looks for it
#   share/quiltra/samples/*.png       the sample textures
#
# The build tree keeps everything in bin/: the installed binaries carry both
# places from the start, so that installing copies them as they are.
set(QUILTRA_INSTALL_PLUGIN_DIR lib/quiltra)
set(QUILTRA_INSTALL_SAMPLES_DIR share/quiltra/samples)
# Where the installed tool finds them, from its own folder.
target_compile_definitions(quiltra_tool PRIVATE
  QUILTRA_INSTALLED_PLUGIN="../${QUILTRA_INSTALL_PLUGIN_DIR}/$<TARGET_FILE_NAME:Quiltra>"
  QUILTRA_INSTALLED_SAMPLES="../${QUILTRA_INSTALL_SAMPLES_DIR}")
if(NOT WIN32)
  set_target_properties(quiltra PROPERTIES
    INSTALL_RPATH "$ORIGIN:$ORIGIN/../lib" BUILD_WITH_INSTALL_RPATH ON)
  set_target_properties(Quiltra PROPERTIES
    INSTALL_RPATH "$ORIGIN:$ORIGIN/.." BUILD_WITH_INSTALL_RPATH ON)
endif()
install(TARGETS quiltra RUNTIME DESTINATION bin)
install(TARGETS host LIBRARY DESTINATION lib RUNTIME DESTINATION bin ARCHIVE DESTINATION lib)
install(TARGETS Quiltra LIBRARY DESTINATION ${QUILTRA_INSTALL_PLUGIN_DIR})
install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/samples/ DESTINATION ${QUILTRA_INSTALL_SAMPLES_DIR})
