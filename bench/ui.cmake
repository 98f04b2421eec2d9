add_executable(bench_ui ${CMAKE_CURRENT_LIST_DIR}/UiBench.cpp)
target_link_libraries(bench_ui PRIVATE cw_platform_headless cw_ui benchmark::benchmark_main)
