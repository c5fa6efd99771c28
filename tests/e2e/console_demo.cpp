// A tiny program on the real terminal for the end-to-end tests: greets, waits for a key
// and shows its code.
#include "console/console.h"
#include "console/terminal/terminal_program.h"

int main() {
  return console::RunOnTerminal([](console::Console& console) {
    console.ClearWindow();
    console.WriteLine("Hello");
    console.WriteLine("Press a key");
    const std::uint8_t code = console.ReadKeyCode();
    console.WriteLine(console::Number{code, 0});
  });
}
