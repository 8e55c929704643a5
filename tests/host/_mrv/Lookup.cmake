# The multi-select lookup, driven as a user would over rows read from a SQLite database.
add_suite_test(MrvLookupTests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PesqlistaTest.cpp
    LIBS _mrv Qt6::Sql)
