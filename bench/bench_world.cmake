patchwork_bench(bench_world SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_world.cpp LIBS platform_navigation platform_physics
                platform_core)
