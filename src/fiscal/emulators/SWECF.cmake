talvo_emulator(SWECF ${CMAKE_CURRENT_LIST_DIR}/SWECF.cpp)
