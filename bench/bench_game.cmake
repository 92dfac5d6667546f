patchwork_bench(bench_game SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_game.cpp LIBS patchwork_game)
