# Sample decoding throughput (bench_audio): WAV, AIFF and FLAC, beside plain file reading.
add_executable(bench_audio ${CMAKE_CURRENT_LIST_DIR}/AudioDecodeBench.cpp)
target_link_libraries(bench_audio PRIVATE cw_audio benchmark::benchmark_main)
target_include_directories(bench_audio PRIVATE ${PROJECT_SOURCE_DIR}/tests)
