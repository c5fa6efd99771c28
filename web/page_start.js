// What waits until the screen built into the page has been painted: the line under it
// (set in a system font, whose first layout costs milliseconds), and the program's script,
// which the page keeps in a template. Run as soon as it arrives, the script's start-up (the
// WebAssembly's compiling and instantiation, the program's run to its first key wait)
// would hold that first paint back by tens of milliseconds. The keys typed meanwhile wait in
// webEarly. Written into the page at the end of its body (its comments and indentation left
// out).
(function () {
  'use strict';
  let started = false;
  function start() {
    if (started) return;
    started = true;
    webLayout.showStatus();
    if (window.Module?.compileWasm) Module.wasm = Module.compileWasm();
    // A script parsed into a template never runs; a copy made here does.
    for (const held of document.getElementById('program').content.querySelectorAll('script')) {
      const script = document.createElement('script');
      for (const attribute of held.attributes) script.setAttribute(attribute.name, attribute.value);
      script.text = held.text;
      document.body.appendChild(script);
    }
  }
  // The task after the first frame's rendering; a tab in the background has no frames.
  requestAnimationFrame(() => setTimeout(start));
  setTimeout(start, 250);
})();
