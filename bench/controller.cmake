# Adding a folder of 1,000 and 10,000 small WAV files (bench_controller).
add_executable(bench_controller ${CMAKE_CURRENT_LIST_DIR}/ControllerBench.cpp)
target_link_libraries(bench_controller PRIVATE cw_controller benchmark::benchmark_main)
target_include_directories(bench_controller PRIVATE ${PROJECT_SOURCE_DIR}/tests)
