talvo_emulator(Elgin ${CMAKE_CURRENT_LIST_DIR}/Elgin.cpp)
