# cmake -DFILES="a;b;..." -P core_includes.cmake: fails when one of FILES includes a file
# of a backend (console/terminal/, console/web/, console/scripted/). The console's core
# builds the build's checks of it from this.
set(found "")
foreach(file IN LISTS FILES)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "console/(terminal|web|scripted)/")
      string(APPEND found "\n  ${file}: ${line}")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "The console's core includes a backend:${found}")
endif()
