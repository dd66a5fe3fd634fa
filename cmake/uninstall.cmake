# Removes what `cmake --install` recorded in install_manifest.txt.
# Run as: cmake -DMANIFEST=<build>/install_manifest.txt -P uninstall.cmake
# The manifest holds paths without DESTDIR, so DESTDIR is applied here as the
# install applied it.
if(NOT MANIFEST OR NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "nothing to uninstall: ${MANIFEST} not found (run the install first)")
endif()

file(STRINGS "${MANIFEST}" installed)
set(dirs)
foreach(file IN LISTS installed)
  set(path "$ENV{DESTDIR}${file}")
  if(IS_SYMLINK "${path}" OR EXISTS "${path}")
    message(STATUS "Removing: ${path}")
    file(REMOVE "${path}")
    if(EXISTS "${path}")
      message(FATAL_ERROR "could not remove ${path}")
    endif()
  else()
    message(STATUS "Already gone: ${path}")
  endif()
  get_filename_component(dir "${path}" DIRECTORY)
  list(APPEND dirs "${dir}")
endforeach()

# Directories that belong to zorka alone go when they are empty.
list(REMOVE_DUPLICATES dirs)
foreach(dir IN LISTS dirs)
  get_filename_component(name "${dir}" NAME)
  if(name STREQUAL "zorka")
    file(GLOB left "${dir}/*")
    if(NOT left)
      message(STATUS "Removing: ${dir}")
      file(REMOVE_RECURSE "${dir}")
    endif()
  endif()
endforeach()
