add_executable(bench_signal ${CMAKE_CURRENT_LIST_DIR}/SignalBench.cpp)
target_link_libraries(bench_signal PRIVATE cw_base benchmark::benchmark_main)
