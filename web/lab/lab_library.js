// What web/lab/lab_methods.cpp imports: a method's call, handed to lab_program.js's Worker.
// Listed in ASYNCIFY_IMPORTS: the program's stack is unwound while the Worker runs, and
// rewound when it answers or a break comes.
mergeInto(LibraryManager.library, {
  lab_sort: function (method, work, count, capacity) {
    return Asyncify.handleSleep(function (wakeUp) {
      const from = work >> 1;
      Module.labRun.sort(method, HEAP16.slice(from, from + capacity), count).then((answer) => {
        if (answer.work) HEAP16.set(answer.work.subarray(0, capacity), from);
        wakeUp(answer.end);
      });
    });
  },
  // The program's clock: as the page's, except the reading just after a method's call,
  // which is the reading before it plus the time the Worker measured immediately around
  // the call (so an empty method shows 0, not the Worker's start-up).
  web_hundredths_since_midnight: function () {
    return Module.labRun.clock();
  },
});
