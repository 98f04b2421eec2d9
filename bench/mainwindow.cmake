add_executable(bench_mainwindow ${CMAKE_CURRENT_LIST_DIR}/MainWindowBench.cpp)
target_link_libraries(bench_mainwindow PRIVATE cw_mainwindow cw_platform_headless cw_controller
  benchmark::benchmark_main)
target_include_directories(bench_mainwindow PRIVATE ${PROJECT_SOURCE_DIR}/tests)
