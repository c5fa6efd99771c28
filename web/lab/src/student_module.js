// A student's compiled methods as the page lets them run: the imports it may have (the few
// WASI functions a printf or an iostream needs, with no file, clock or network behind
// them), checked before the module is ever instantiated, and the words a trap is named
// with, as the terminal names the signal of the same fault.

const kWasi = 'wasi_snapshot_preview1';
// Writing to the two output streams, and what the C library asks at start-up: no
// environment, no preopened folder (so no file can be opened), an empty input.
export const kAllowedImports = [
  'fd_write', 'fd_seek', 'fd_close', 'fd_fdstat_get', 'fd_read', 'fd_prestat_get',
  'fd_prestat_dir_name', 'environ_get', 'environ_sizes_get', 'proc_exit',
];

// What `module` imports that the page does not provide, as "module.name"; empty when
// nothing.
export function refusedImports(module) {
  return WebAssembly.Module.imports(module)
    .filter((i) => i.module !== kWasi || i.kind !== 'function' || !kAllowedImports.includes(i.name))
    .map((i) => `${i.module}.${i.name}`);
}

export function refusal(names) {
  return `A lefordított modul olyat kér, amit a lap nem ad: ${names.join(', ')}. ` +
    'A módszerek csak írhatnak (printf, std::cout); fájlt, órát, hálózatot nem érhetnek el.';
}

// exit() or abort() in a method: the program ended from within the call.
export class ProcExit extends Error {
  constructor(code) {
    super(`exit(${code})`);
    this.code = code;
  }
}

const kBadDescriptor = 8;
const kNotSeekable = 70;
// What one run keeps at most, as the terminal does.
const kPrintedLimit = 4 << 20;

// The WASI functions, on `memory()` (the instance's memory, once it exists); what the
// module writes to its output streams goes to `printed.text`.
export function wasiImports(memory, printed) {
  const view = () => new DataView(memory().buffer);
  const decoder = new TextDecoder();
  const stream = (fd) => fd === 1 || fd === 2;
  return {
    fd_write(fd, iovs, count, written) {
      if (!stream(fd)) return kBadDescriptor;
      let total = 0;
      for (let i = 0; i < count; ++i) {
        const at = view().getUint32(iovs + 8 * i, true);
        const length = view().getUint32(iovs + 8 * i + 4, true);
        if (printed.text.length < kPrintedLimit) {
          printed.text += decoder.decode(new Uint8Array(memory().buffer, at, length), { stream: true });
        }
        total += length;
      }
      view().setUint32(written, total, true);
      return 0;
    },
    fd_seek: (fd) => (stream(fd) ? kNotSeekable : kBadDescriptor),
    fd_close: (fd) => (fd <= 2 ? 0 : kBadDescriptor),
    fd_fdstat_get(fd, at) {
      if (fd > 2) return kBadDescriptor;
      const v = view();
      v.setUint8(at, 2);  // a character device
      v.setUint16(at + 2, 0, true);
      v.setBigUint64(at + 8, 0xFFFFFFFFFFFFFFFFn, true);
      v.setBigUint64(at + 16, 0xFFFFFFFFFFFFFFFFn, true);
      return 0;
    },
    fd_read(fd, iovs, count, read) {
      if (fd !== 0) return kBadDescriptor;
      view().setUint32(read, 0, true);
      return 0;
    },
    fd_prestat_get: () => kBadDescriptor,
    fd_prestat_dir_name: () => kBadDescriptor,
    environ_sizes_get(count, size) {
      view().setUint32(count, 0, true);
      view().setUint32(size, 0, true);
      return 0;
    },
    environ_get: () => 0,
    proc_exit(code) {
      throw new ProcExit(code);
    },
  };
}

// How a run that threw ended, in the terminal's words for the signal the same fault raises
// in a native build with the same sanitizer traps.
export function trapWords(error) {
  if (error instanceof ProcExit) return error.message;
  const message = String(error?.message ?? error);
  // The sanitizer's traps stand where a native build faults on the same mistakes (a null
  // or stray pointer's write is a segmentation fault there).
  if (/unreachable/i.test(message)) return 'segmentation fault';
  if (/divide by zero|division by zero|remainder by zero|integer overflow/i.test(message)) {
    return 'arithmetic error, a division by zero as a rule';
  }
  if (/out of bounds|call stack|too much recursion|signature mismatch|null function/i.test(message)) {
    return 'segmentation fault';
  }
  return message;
}
