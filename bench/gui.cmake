# Frame timing of the real program on an X display; bench/gui-latency.sh runs it under Xvfb.
if(TARGET cratewright)
  pkg_check_modules(X11_BENCH REQUIRED IMPORTED_TARGET x11 xdamage xtst)
  add_executable(cw-frame-latency ${CMAKE_CURRENT_LIST_DIR}/gui/FrameLatency.cpp)
  target_link_libraries(cw-frame-latency PRIVATE PkgConfig::X11_BENCH)
endif()
