patchwork_bench(bench_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_render.cpp
                LIBS platform_render platform_input platform_core)
