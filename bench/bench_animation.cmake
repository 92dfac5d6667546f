patchwork_bench(bench_animation SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_animation.cpp LIBS platform_animation
                platform_content platform_core)
