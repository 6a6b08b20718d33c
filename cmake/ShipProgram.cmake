# Run after the program is linked: the shipped executable carries no debug information. A build with
# debug information keeps it beside the program (PROGRAM.debug, linked by name for debuggers); then
# the program's size is printed, so that a change in it shows in every build.
#   cmake -DOBJCOPY=... -DPROGRAM=... -DKEEP_DEBUG=ON|OFF -P ShipProgram.cmake
if(KEEP_DEBUG)
  get_filename_component(folder ${PROGRAM} DIRECTORY)
  get_filename_component(name ${PROGRAM} NAME)
  execute_process(COMMAND ${OBJCOPY} --only-keep-debug ${name} ${name}.debug
                  WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${OBJCOPY} --strip-debug --add-gnu-debuglink=${name}.debug ${name}
                  WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
  file(SIZE ${PROGRAM}.debug debug_size)
else()
  execute_process(COMMAND ${OBJCOPY} --strip-debug ${PROGRAM} COMMAND_ERROR_IS_FATAL ANY)
endif()
file(SIZE ${PROGRAM} size)
math(EXPR kib "${size} / 1024")
if(KEEP_DEBUG)
  math(EXPR debug_kib "${debug_size} / 1024")
  message(STATUS "${PROGRAM}: ${kib} KiB (debug information apart: ${debug_kib} KiB)")
else()
  message(STATUS "${PROGRAM}: ${kib} KiB")
endif()
