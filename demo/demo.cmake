# The demo game: demo/ holds its sources; the build writes the game folder
# build/demo/ and a packed variant build/demo-packed/ with every game file
# inside "iospack.zuq".
file(GLOB_RECURSE DEMO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/demo/game/*)
add_custom_target(demo_game ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/demo
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/demo/game ${CMAKE_BINARY_DIR}/demo
  DEPENDS ${DEMO_SOURCES}
  COMMENT "Writing the demo game folder")
