# The component library's checks, message catalogue, lookup button and date edit.
add_suite_test(MrvComponentsTests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/ConsisteTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TMessagesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TBtnPesquisaTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TDateEditPlusTest.cpp
    LIBS _mrv)
