talvo_emulator(Daruma32 ${CMAKE_CURRENT_LIST_DIR}/Daruma32.cpp)
