add_executable(bench_label ${CMAKE_CURRENT_LIST_DIR}/LabelBench.cpp)
target_link_libraries(bench_label PRIVATE cw_platform_headless cw_ui benchmark::benchmark_main)
