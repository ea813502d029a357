# Each folder of src/ is one layer: a static library of its own sources, and
# (for the layers that have windows) a second library of its gui/ folder, the
# only place where Qt Widgets may be included. A layer links only the layers
# below it, so an include that climbs the stack fails to link.
function(tolvane_layer name)
  cmake_parse_arguments(L "" "" "DEPS;GUI_DEPS;LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(tv_${name} STATIC ${srcs})
  target_include_directories(tv_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(tv_${name} PUBLIC ${L_DEPS} ${L_LIBS})
  target_compile_definitions(tv_${name} PRIVATE TOLVANE_SHARE_DIR="${TOLVANE_SHARE_DIR}"
                             TOLVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(TOLVANE_GUI)
    file(GLOB gsrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/gui/*.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/${name}/gui/*.h)
    if(NOT gsrcs)
      set(gsrcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    add_library(tv_${name}_gui STATIC ${gsrcs})
    target_link_libraries(tv_${name}_gui PUBLIC tv_${name} ${L_GUI_DEPS}
                          Qt6::Widgets Qt6::PrintSupport)
  endif()
endfunction()
