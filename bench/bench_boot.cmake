patchwork_bench(bench_boot SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_boot.cpp LIBS)
target_compile_definitions(bench_boot PRIVATE PATCHWORK_PROGRAM="$<TARGET_FILE:patchwork>")
add_dependencies(bench_boot patchwork)
