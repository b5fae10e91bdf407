# Fails when a program that must run without windows loads the Qt window libraries.
# cmake -DPROGRAMA=<file> -P SemJanelas.cmake
execute_process(COMMAND ldd ${PROGRAMA} OUTPUT_VARIABLE _libs RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "ldd falhou em ${PROGRAMA}")
endif()
if(NOT _libs MATCHES "libQt6Core")
  message(FATAL_ERROR "${PROGRAMA}: ldd não mostrou as bibliotecas (sem libQt6Core)")
endif()
foreach(_lib Qt6Widgets Qt6Gui Qt6PrintSupport)
  if(_libs MATCHES "lib${_lib}")
    message(FATAL_ERROR "${PROGRAMA} carrega lib${_lib}:\n${_libs}")
  endif()
endforeach()
