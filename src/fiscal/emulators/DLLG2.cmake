talvo_emulator(DLLG2 ${CMAKE_CURRENT_LIST_DIR}/DLLG2.cpp)
