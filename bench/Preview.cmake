# The report's preview over generated logs of 1,000,000 rows and, beside Qt's print preview, of
# 100,000: the time to the first page, to pages picked at random, and the peak memory, in turns.
add_executable(PreviewBench ${CMAKE_CURRENT_LIST_DIR}/PreviewBench.cpp ${CMAKE_CURRENT_LIST_DIR}/LogDatabase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LogDatabase.h)
target_link_libraries(PreviewBench PRIVATE _qr _ger _mrv Qt6::Widgets Qt6::Sql Qt6::PrintSupport)
target_compile_definitions(PreviewBench PRIVATE RETAGUARDA_LAYOUTS_DIR="${PROJECT_SOURCE_DIR}/report/layouts"
    RETAGUARDA_CATALOGUE="${PROJECT_SOURCE_DIR}/lookups/msgPadrao.txt")
