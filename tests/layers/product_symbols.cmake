# cmake -DNM=nm -DBINARY=path -P product_symbols.cmake: fails when the program at BINARY
# holds code of the scripted test backend or the browser's backend. (ConsoleObserver and
# ConsoleCall, still in the core, join the list once they move to the tests.)
execute_process(COMMAND ${NM} -C ${BINARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed OR symbols STREQUAL "")
  message(FATAL_ERROR "${NM} could not read ${BINARY}")
endif()
# Sure to be there: a reading that found nothing would prove nothing.
if(NOT symbols MATCHES "console::Console::ReadKeyCode")
  message(FATAL_ERROR "${BINARY} has no console symbols to look through")
endif()
string(REGEX MATCHALL
       "console::(Scripted[A-Za-z]*|RunScripted|BrowserKey|KeyForBrowserKey|EncodeKey|DecodeKey|Web[A-Za-z]*|RunInBrowser)[^\n]*"
       found "${symbols}")
if(found)
  list(REMOVE_DUPLICATES found)
  list(JOIN found "\n  " listed)
  message(FATAL_ERROR "${BINARY} holds code that is not the program's:\n  ${listed}")
endif()
