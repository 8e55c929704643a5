# the dual-engine query; it shares the data module tests' settings fixture
add_suite_test(MrvQueryTests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/TADOIBQueryLookups.h
            ${CMAKE_CURRENT_LIST_DIR}/TADOIBQueryTextTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/TADOIBQueryOpenTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/../_ger/GerTestSupport.cpp
    LIBS _mrv)
target_include_directories(MrvQueryTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../_ger)
target_include_directories(MrvQueryTests PRIVATE ${CMAKE_SOURCE_DIR})
