# The batch run writing the access-control log as an .xlsx beside the CSV of the same rows,
# 1,000,000 rows and a quarter of it, in turns: time and peak memory of the real program.
add_executable(BatchSpreadsheetBench ${CMAKE_CURRENT_LIST_DIR}/BatchSpreadsheetBench.cpp)
target_link_libraries(BatchSpreadsheetBench PRIVATE Qt6::Core Qt6::Sql)
add_dependencies(BatchSpreadsheetBench retaguarda Pkg_acl47100)
target_compile_definitions(BatchSpreadsheetBench PRIVATE RETAGUARDA_PROGRAM="$<TARGET_FILE:retaguarda>")
