# One place for the warnings every target of ours builds with.
function(brolik_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wno-sign-conversion -Wcast-qual -Wformat=2 -Wundef -Wnon-virtual-dtor)
  if(BROLIK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Tests build with the same warnings, less the narrowing ones that literal tables trip over.
function(brolik_test_warnings target)
  brolik_warnings(${target})
  target_compile_options(${target} PRIVATE -Wno-conversion)
endfunction()
