# cmake -DNM=nm -DBINARY=path -P product_symbols.cmake: fails when the program at BINARY
# holds code of the scripted test backend, the browser's backend or the tests' console
# observer (ConsoleObserver, ConsoleCall, ObservedConsole). The observer is looked for in
# the binary's text as well: an observer the product only ever called inline leaves no
# symbol, but its names stay in the debug information (the presets that build tests all
# build with it).
execute_process(COMMAND ${NM} -C ${BINARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed OR symbols STREQUAL "")
  message(FATAL_ERROR "${NM} could not read ${BINARY}")
endif()
# Sure to be there: a reading that found nothing would prove nothing.
if(NOT symbols MATCHES "console::Console::ReadKeyCode")
  message(FATAL_ERROR "${BINARY} has no console symbols to look through")
endif()
string(REGEX MATCHALL
       "console::(Scripted[A-Za-z]*|RunScripted|BrowserKey|KeyForBrowserKey|EncodeKey|DecodeKey|Web[A-Za-z]*|RunInBrowser|ConsoleObserver|ConsoleCall|ObservedConsole)[^\n]*"
       found "${symbols}")
if(found)
  list(REMOVE_DUPLICATES found)
  list(JOIN found "\n  " listed)
  message(FATAL_ERROR "${BINARY} holds code that is not the program's:\n  ${listed}")
endif()
file(STRINGS ${BINARY} observer_names REGEX "ConsoleObserver|ConsoleCall|ObservedConsole")
if(observer_names)
  list(REMOVE_DUPLICATES observer_names)
  list(JOIN observer_names "\n  " listed)
  message(FATAL_ERROR "${BINARY} names the tests' console observer:\n  ${listed}")
endif()
