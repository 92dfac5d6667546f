patchwork_bench(bench_jobs SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_jobs.cpp LIBS platform_jobs)
