# The cash-register lookup over 1,000 branches and 100,000 registers on SQLite: from the click
# to the lookup dialog ready, with the peak memory, beside the same query in the sqlite3 shell.
add_executable(LookupBench ${CMAKE_CURRENT_LIST_DIR}/LookupBench.cpp)
target_link_libraries(LookupBench PRIVATE Pkg_acl47100 Qt6::Sql Qt6::Test)
