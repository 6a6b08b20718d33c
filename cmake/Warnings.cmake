# Our own targets build warning-free; -Werror keeps them so on every change.
function(soundboard_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wno-missing-field-initializers -Werror)
endfunction()
