# The files of Debian packages that the build reads (the VGA console fonts, the Hershey
# stroke fonts), checked when the build is configured, so that a missing package is
# named at once rather than failing half-way through the build.
#
#   vellamor_require_files(VARIABLE PACKAGE FILE...)
#
# VARIABLE is the cache entry that holds the folder; every FILE must be in it.
function(vellamor_require_files variable package)
  set(missing)
  foreach(file ${ARGN})
    if(NOT EXISTS ${${variable}}/${file})
      list(APPEND missing ${file})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " missing)
    message(FATAL_ERROR
      "${${variable}} lacks ${missing}. Install Debian's ${package} package "
      "(scripts/install-deps.sh run does), or set ${variable} to the folder that holds them.")
  endif()
endfunction()
