// The lab page's part of the site, built from the npm packages pinned in package-lock.json
// (installed by the web build with npm ci into MODULES):
//   node build.mjs MODULES SITE
// SITE/lab.html and lab.js (the page and its editor, bundled and minified), and under
// SITE/lab/ the compiler's Worker with Clang's WebAssembly and a resources tar cut to what
// a method file needs, the method Worker, and the licences; each large file also
// compressed (.br, .gz) for a server that sends the compressed file it finds beside one.
import { copyFileSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

import { cutResources } from './resources.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [modules, site] = process.argv.slice(2);
const { build } = (await import(pathToFileURL(join(modules, 'esbuild/lib/main.js')))).default;
const lab = join(site, 'lab');
mkdirSync(lab, { recursive: true });
const clang = join(modules, '@yowasp/clang/gen');

const common = { bundle: true, minify: true, format: 'esm', nodePaths: [modules], logLevel: 'warning',
                 legalComments: 'none', loader: { '.h': 'text' } };
await build({ ...common, entryPoints: [join(here, 'src/lab.js')], outfile: join(site, 'lab.js') });
await build({ ...common, entryPoints: [join(here, 'src/method_worker.js')], outfile: join(lab, 'method_worker.js') });
copyFileSync(join(here, 'lab.html'), join(site, 'lab.html'));

const compressed = [];
for (const name of ['llvm.core.wasm', 'llvm.core2.wasm', 'llvm.core3.wasm', 'llvm.core4.wasm']) {
  copyFileSync(join(clang, name), join(lab, name));
  compressed.push(name);
}
writeFileSync(join(lab, 'llvm-resources.tar'), cutResources(readFileSync(join(clang, 'llvm-resources.tar'))));
const toolchainBytes = [...compressed, 'llvm-resources.tar'].reduce((sum, name) => sum + statSync(join(lab, name)).size, 0);
// The runtime's node-only paths (node:fs) are never taken in a browser.
await build({ ...common, entryPoints: [join(here, 'src/compiler_worker.js')], outfile: join(lab, 'compiler.js'),
              external: ['node:*'], define: { LAB_TOOLCHAIN_BYTES: String(toolchainBytes) } });
compressed.push('llvm-resources.tar', 'compiler.js', 'method_worker.js', '../lab.js');

// Brotli at quality 9 (11 takes minutes on Clang's 72 MB for 5% less), gzip at 9.
for (const name of compressed) {
  const data = readFileSync(join(lab, name));
  writeFileSync(join(lab, name + '.br'), brotliCompressSync(data, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 9, [constants.BROTLI_PARAM_SIZE_HINT]: data.length },
  }));
  writeFileSync(join(lab, name + '.gz'), gzipSync(data, { level: 9 }));
}

// The licences of everything the site serves from these packages, and of the libraries
// linked into a student's module.
const licences = [readFileSync(join(here, 'licences/README.txt'), 'utf8')];
for (const [title, file] of [
  ['LLVM (Clang, LLD, libc++, libc++abi, compiler-rt): Apache-2.0 WITH LLVM-exception', join(here, 'licences/LLVM.txt')],
  ['wasi-libc (with musl): MIT', join(here, 'licences/wasi-libc.txt')],
  ['@yowasp/clang (the packaging): ISC', join(here, 'licences/yowasp.txt')],
  ['CodeMirror 6: MIT', join(modules, 'codemirror/LICENSE')],
  ['Lezer (the C++ grammar): MIT', join(modules, '@lezer/cpp/LICENSE')],
]) {
  licences.push(`${'='.repeat(78)}\n${title}\n${'='.repeat(78)}\n\n${readFileSync(file, 'utf8')}`);
}
writeFileSync(join(lab, 'LICENSES.txt'), licences.join('\n\n'));
