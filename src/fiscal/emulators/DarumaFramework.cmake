talvo_emulator(DarumaFramework ${CMAKE_CURRENT_LIST_DIR}/DarumaFramework.cpp)
