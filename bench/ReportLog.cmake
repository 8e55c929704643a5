# The access-control log report over generated logs of 250,000, 1,000,000 and 4,000,000 rows: the
# detailed layout saved as PDF and CSV and the summary layout, time and peak memory, beside the
# sqlite3 shell, in turns, free and pinned.
add_executable(ReportLogBench ${CMAKE_CURRENT_LIST_DIR}/ReportLogBench.cpp ${CMAKE_CURRENT_LIST_DIR}/LogDatabase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LogDatabase.h)
target_link_libraries(ReportLogBench PRIVATE _qr _ger _mrv Qt6::Widgets Qt6::Sql)
target_compile_definitions(ReportLogBench PRIVATE RETAGUARDA_LAYOUTS_DIR="${PROJECT_SOURCE_DIR}/report/layouts"
    RETAGUARDA_CATALOGUE="${PROJECT_SOURCE_DIR}/lookups/msgPadrao.txt")
