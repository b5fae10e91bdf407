talvo_emulator(mp2032 ${CMAKE_CURRENT_LIST_DIR}/mp2032.cpp)
