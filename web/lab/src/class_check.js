// A class at once, for the teacher: each student's file compiled (one after another, by
// the one compiler) and checked on its own as soon as it has compiled, the methods of all
// of them in Workers up to the machine's cores; then the terminal class mode's own table
// and CSV (lab/sort_check/class_table.cpp). A file that does not compile, a method that
// never ends or crashes, is a verdict in its row.
import { checkMethods, WorkerPool } from './checker.js';

// The student's name: the file's name without its extension, as sort_check takes it.
const stem = (name) => name.replace(/\.[^.]*$/, '');

// `files`: File objects; `progress(done, total)` as each student's check ends.
export async function checkClass({ files, compiler, judgeLib, limitSeconds, workerUrl, progress }) {
  const pool = new WorkerPool(navigator.hardwareConcurrency || 2);
  let done = 0;
  const checks = [];
  for (const file of files) {
    const source = await file.text();
    const { module } = await compiler.compile(source);
    const check = module
      ? checkMethods({ judgeLib, source, module, limitSeconds, workerUrl, pool, verdict() {} })
      : Promise.resolve(null);
    checks.push(check.then((judges) => {
      progress(++done, files.length);
      return judges;
    }));
  }
  const judged = await Promise.all(checks);
  const results = new judgeLib.ClassResults();
  files.forEach((file, i) => {
    results.addStudent(stem(file.name), judged[i] !== null);
    judged[i]?.forEach((judge, method) => results.setMethod(method, judge));
  });
  const answer = { table: results.table(), csv: results.csv() };
  for (const judge of judged.flat()) judge?.delete();
  results.delete();
  return answer;
}
