# Writes the help2man include file of ravik-cli's manual page: a section holding every command's
# own --help, as the program prints it (run's is the program's own --help, the page itself). Run as
# cmake -DCLI=ravik-cli -DOUT=file -P this-file.
set(commands generate-seed hunt seasons area estimate open-area export outlook plan report)
set(text "[KOMMANDONAS ALTERNATIV]\nVarje kommandos egen hjälp, som ravik-cli KOMMANDO --help skriver den.\n")
foreach(command IN LISTS commands)
  execute_process(COMMAND ${CLI} ${command} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ravik-cli ${command} --help ended with ${status}")
  endif()
  # Text as roff sees it: backslashes escaped, no line taken for a request.
  string(REPLACE "\\" "\\e" help "${help}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
  string(REPLACE "-" "\\-" help "${help}")
  string(APPEND text ".SS ${command}\n.nf\n${help}.fi\n")
endforeach()
file(WRITE ${OUT} "${text}")
