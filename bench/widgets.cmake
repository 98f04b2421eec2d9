# A wheel notch on a scroller over 10,000 rows, per animation frame (bench_widgets).
add_executable(bench_widgets ${CMAKE_CURRENT_LIST_DIR}/ScrollerBench.cpp)
target_link_libraries(bench_widgets PRIVATE cw_platform_headless cw_ui benchmark::benchmark_main)
