# Audition and waveforms (bench_playback): call to first sound at a private PulseAudio daemon's
# sink, and filling the overviews of 1,000 hits, first from the files and then from the store.
if(TARGET cw_playback_test_support)
  add_executable(bench_playback ${CMAKE_CURRENT_LIST_DIR}/PlaybackBench.cpp)
  target_link_libraries(bench_playback PRIVATE cw_playback cw_playback_test_support
    cw_audio_test_support benchmark::benchmark_main)
  target_include_directories(bench_playback PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endif()
