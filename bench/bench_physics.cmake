patchwork_bench(bench_physics SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_physics.cpp LIBS platform_physics platform_jobs platform_core)
