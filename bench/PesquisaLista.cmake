# The multi-select lookup over 100,000 rows: opening, select all, a search, select none on
# it, OK and the result.
add_executable(PesquisaListaBench ${CMAKE_CURRENT_LIST_DIR}/PesquisaListaBench.cpp)
target_link_libraries(PesquisaListaBench PRIVATE _mrv Qt6::Test)
