# The report runner: 100,000 rows to PDF and to CSV, time and peak memory of each.
add_executable(ReportBench ${CMAKE_CURRENT_LIST_DIR}/ReportBench.cpp)
target_link_libraries(ReportBench PRIVATE _qr _ger Qt6::Widgets Qt6::Sql)
