# The project's own code builds with many warnings; third-party headers come in as system headers.
# Warnings are errors only with BRIMSEL_WERROR (on in scripts/ and CI), so that packagers and users
# building with other compilers or flags are not stopped by a new warning.
option(BRIMSEL_WERROR "Treat warnings in the project's own code as errors" OFF)
function(brimsel_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wnull-dereference)
  if(BRIMSEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A core library made of the sources listed after its name.
function(brimsel_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  brimsel_warnings(${name})
endfunction()
