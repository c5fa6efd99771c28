// Clang's resources tar (headers and libraries, mounted at /usr) cut to what a method
// file can use: the C and C++ libraries for wasm32-wasip1 and Clang's own portable
// headers, without the C++03 copies, the C++ modules' sources, other processors'
// intrinsics, GPU wrappers and the sanitizers' interfaces (-fsanitize-trap needs none).

const kDropped = [
  /^include\/c\+\+\/v1\/__cxx03\//,
  /^share\/libc\+\+\//,
  /^include\/(cuda_wrappers|openmp_wrappers|ppc_wrappers|llvm_libc_wrappers|sanitizer|fuzzer|xray|profile|orc)\//,
  /^include\/[^/]*(intrin|altivec|hexagon|hvx|opencl|riscv|sifive|arm_|nvptx|__clang_cuda|__clang_hip|lasx|lsx|larch|s390|htm)[^/]*$/,
  /^include\/(arm64|arm|amx|avx|sse|mm|x86|ia32|cet|msa|vec|velintrin|nmmintrin|smmintrin|tmmintrin|pmmintrin)[^/]*\.h$/,
  /^lib\/wasm32-unknown-wasip1\/libclang_rt\.profile\.a$/,
];

function field(header, from, length) {
  const bytes = header.subarray(from, from + length);
  const end = bytes.indexOf(0);
  return new TextDecoder().decode(end < 0 ? bytes : bytes.subarray(0, end));
}

// The tar `data` (a ustar archive) without the entries named above, as a new archive.
export function cutResources(data) {
  const kept = [];
  for (let at = 0; at + 512 <= data.length;) {
    const header = data.subarray(at, at + 512);
    if (header.every((b) => b === 0)) break;
    const name = field(header, 345, 155) ? `${field(header, 345, 155)}/${field(header, 0, 100)}`
                                         : field(header, 0, 100);
    const size = parseInt(field(header, 124, 12).trim() || '0', 8);
    const end = at + 512 + Math.ceil(size / 512) * 512;
    if (!kDropped.some((pattern) => pattern.test(name.replace(/^\.\//, '')))) kept.push(data.subarray(at, end));
    at = end;
  }
  kept.push(new Uint8Array(1024));
  const out = new Uint8Array(kept.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of kept) {
    out.set(part, at);
    at += part.length;
  }
  return out;
}
