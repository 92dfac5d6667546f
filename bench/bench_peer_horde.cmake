patchwork_bench(bench_peer_horde SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_peer_horde.cpp LIBS platform_navigation
                platform_physics platform_core)
