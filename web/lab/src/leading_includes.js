// The standard headers a method file includes before anything else of its own: what may be
// precompiled for it without changing what it means. The file would include exactly these
// first anyway, so taking them from a precompiled header and then meeting the file's own
// #include lines again (a no-op behind their guards) is the same program; anything else
// first (a #define, an #if, a header of a path) ends the run of them.

const kComment = /^\s*\/\/.*$/;
const kPragmaOnce = /^\s*#\s*pragma\s+once\s*(\/\/.*)?$/;
const kStandardInclude = /^\s*#\s*include\s*<([a-z_][a-z0-9_]*(?:\.h)?)>\s*(\/\/.*)?$/;

// The headers' names, in order; none when the file starts with something else.
export function leadingIncludes(source) {
  const names = [];
  let inBlock = false;
  for (const raw of source.split('\n')) {
    const line = raw.replace(/\r$/, '');
    // A line spliced onto the next is read as the compiler reads it: not here.
    if (line.endsWith('\\')) break;
    if (inBlock) {
      inBlock = !line.includes('*/');
      if (!inBlock && line.slice(line.indexOf('*/') + 2).trim() !== '') break;
      continue;
    }
    if (line.trim() === '' || kComment.test(line) || kPragmaOnce.test(line)) continue;
    if (/^\s*\/\*/.test(line)) {
      inBlock = !line.includes('*/', line.indexOf('/*') + 2);
      if (!inBlock && line.slice(line.lastIndexOf('*/') + 2).trim() !== '') break;
      continue;
    }
    const include = kStandardInclude.exec(line);
    if (!include) break;
    names.push(include[1]);
  }
  return names;
}
