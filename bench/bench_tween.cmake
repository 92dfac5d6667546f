patchwork_bench(bench_tween SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_tween.cpp LIBS platform_tween platform_core)
