patchwork_bench(bench_memory SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_memory.cpp LIBS patchwork_game)
