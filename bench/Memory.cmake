# A day's use in one process: 1,000 rounds of the screen opened, used and closed, then 1,000
# rounds of its package loaded and unloaded around it, with the memory at marks along the way.
add_executable(MemoryBench ${CMAKE_CURRENT_LIST_DIR}/MemoryBench.cpp)
# Linked as the host program is: the packages it loads itself come and go through the loader.
target_link_libraries(MemoryBench PRIVATE _rtl _vcl _ger Qt6::Widgets)
add_dependencies(MemoryBench _lib _qr _frm _mrv Pkg_acl47100)
target_compile_definitions(MemoryBench PRIVATE RETAGUARDA_PACKAGES_DIR="${RETAGUARDA_PACKAGES_DIR}")
