# GCC 12's -Warray-bounds, -Wstringop-overflow (which reports the same copies
# once -Warray-bounds is off) and -Wrestrict misfire inside libstdc++'s own
# std::string code (a string built by operator+ from a literal and a
# temporary, inlined at -O1 and above), naming memcpy offsets no string has.
# The code is correct and the warnings point into char_traits.h, not at it,
# so they are turned off for the files where they fire, for GCC 12 alone;
# every other file and compiler keeps them. (Paths are from the project top;
# DIRECTORY names the folder whose targets compile them.)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(_string_false_positives -Wno-array-bounds -Wno-stringop-overflow -Wno-restrict)
  set_source_files_properties(
    src/geodesy/coord_text.cpp
    src/geodesy/gui/pick_proj_fm.cpp
    src/graphs/graph_analysis.cpp
    src/graphs/graph_commands.cpp
    src/shell/settings.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}/src
    PROPERTIES COMPILE_OPTIONS "${_string_false_positives}")
  if(TOLVANE_TESTS)
    set_source_files_properties(
      tests/commands/interrupted_write_test.cpp
      tests/commands/merge_cli_test.cpp
      tests/commands/options_dialog_test.cpp
      tests/commands/utf8_paths_test.cpp
      tests/commands/view_edits_test.cpp
      tests/core/corrupt_native_test.cpp
      tests/core/header_editor_test.cpp
      tests/export/usgs_writer_test.cpp
      tests/geodesy/coord_text_test.cpp
      tests/geodesy/grid_reference_test.cpp
      tests/geodesy/latlong_entry_test.cpp
      tests/geodesy/molodensky_test.cpp
      tests/geodesy/transverse_mercator_proj_test.cpp
      tests/geodesy/utm_test.cpp
      tests/import/zip_old_methods_test.cpp
      DIRECTORY ${PROJECT_SOURCE_DIR}/tests
      PROPERTIES COMPILE_OPTIONS "${_string_false_positives}")
  endif()
endif()
