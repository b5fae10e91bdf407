talvo_emulator(BemaFi32 ${CMAKE_CURRENT_LIST_DIR}/BemaFi32.cpp)
