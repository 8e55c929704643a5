# The access-control log report over a generated log of 1,000,000 rows: the detailed layout
# saved as CSV and PDF and the summary layout, time and peak memory, beside the sqlite3 shell.
add_executable(ReportLogBench ${CMAKE_CURRENT_LIST_DIR}/ReportLogBench.cpp)
target_link_libraries(ReportLogBench PRIVATE _qr _ger Qt6::Widgets Qt6::Sql)
target_compile_definitions(ReportLogBench PRIVATE RETAGUARDA_LAYOUTS_DIR="${PROJECT_SOURCE_DIR}/report/layouts")
