// The functions console/web/web_page.h declares, as the WebAssembly build imports them. Each
// hands over to the page's objects in page.js.
mergeInto(LibraryManager.library, {
  web_show_row: function (row, text, attributes) {
    Module.webScreen.showRow(row, UTF8ToString(text), HEAPU8.subarray(attributes, attributes + 80));
  },
  web_show_cursor: function (column, row) {
    Module.webScreen.moveCursor(column, row);
  },
  // Listed in ASYNCIFY_IMPORTS: the program's stack is unwound while the browser runs,
  // and rewound when the page wakes it.
  web_wait: function (timeoutMs) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.webKeys.wait(timeoutMs, wakeUp);
    });
  },
  web_hundredths_since_midnight: function () {
    const now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 100 +
           Math.floor(now.getMilliseconds() / 10);
  },
  web_program_ended: function (code) {
    Module.webPage.ended(code);
  },
});
