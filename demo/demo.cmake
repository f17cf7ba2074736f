# The demo game: demo/game holds its sources; tools/demobuild writes the game
# folder build/demo/ and the packed variant build/demo-packed/ (every game file
# inside "iospack.zuq").
file(GLOB_RECURSE DEMO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/demo/game/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/demo.stamp
  COMMAND demobuild ${CMAKE_SOURCE_DIR}/demo/game ${CMAKE_BINARY_DIR}/demo ${CMAKE_BINARY_DIR}/demo-packed
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/demo.stamp
  DEPENDS demobuild ${DEMO_SOURCES}
  COMMENT "Writing the demo game folders")
add_custom_target(demo_game ALL DEPENDS ${CMAKE_BINARY_DIR}/demo.stamp)
