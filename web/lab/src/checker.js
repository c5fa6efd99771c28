// The check ("Ellenőrzés"): the terminal checker's runs and verdicts, from its own code
// (lab_judge.cpp), with each method in a Worker of its own under the same time limit per
// run. The Worker only sorts what it is given; this side makes every input and judges
// every array it gets back.

export const kMethodNames = ['Egyszerü cserés', 'Minimumkiválasztásos', 'Buborék',
                             'Javított buborék', 'Beillesztéses'];
const kFunctionNames = ['SimpleExchangeSort', 'MinimumSelectionSort', 'BubbleSort',
                        'ImprovedBubbleSort', 'InsertionSort'];
// The numbers of sortcheck::Verdict.
export const kVerdicts = ['not written', 'sorts', 'wrong', 'did not finish', 'crashed'];
const kPrintedRead = 1 << 16;

// At most `size` Workers at once (a class's methods, up to the machine's cores).
export class WorkerPool {
  constructor(size) {
    this.free = size;
    this.waiting = [];
  }
  async take() {
    if (this.free > 0) return void --this.free;
    await new Promise((resolve) => this.waiting.push(resolve));
  }
  give() {
    const next = this.waiting.shift();
    if (next) next();
    else ++this.free;
  }
}

async function checkMethod(judgeLib, judge, module, method, limitSeconds, workerUrl, pool) {
  await pool?.take();
  await new Promise((resolve) => {
    const worker = new Worker(workerUrl, { type: 'module' });
    const count = judgeLib.MethodJudge.caseCount();
    let run = -1;
    let timer = null;
    let printed = '';
    const end = () => {
      clearTimeout(timer);
      worker.terminate();
      resolve();
    };
    const next = () => {
      clearTimeout(timer);
      if (++run === count) {
        judge.done();
        return end();
      }
      const input = judge.input(run);
      timer = setTimeout(() => {
        judge.didNotFinish(limitSeconds, run);
        end();
      }, limitSeconds * 1000);
      worker.postMessage({ run, work: input, count: judgeLib.MethodJudge.count(run) }, [input.buffer]);
    };
    worker.onmessage = ({ data }) => {
      // The first 64 KiB, as the terminal's checker reads of a crashed method's output.
      if (printed.length < kPrintedRead) printed = (printed + (data.printed ?? '')).slice(0, kPrintedRead);
      if (data.trap !== undefined) {
        judge.crashed(data.trap, data.run < 0 ? -1 : run, printed);
        return end();
      }
      if (data.run !== run) return;
      judge.judge(run, data.work);
      next();
    };
    worker.onerror = (event) => {
      event.preventDefault();
      judge.crashed(event.message || 'the Worker failed', run, printed);
      end();
    };
    worker.postMessage({ module, method });
    next();
  });
  pool?.give();
}

// Checks the five methods side by side; `verdict(i, code, report)` as each is known.
// Resolves to the five judges (for a class's table).
export function checkMethods({ judgeLib, source, module, limitSeconds, workerUrl, verdict, pool }) {
  return Promise.all(kFunctionNames.map(async (name, i) => {
    const judge = new judgeLib.MethodJudge();
    if (judgeLib.bodyIsEmpty(source, name) !== 1) {
      await checkMethod(judgeLib, judge, module, i, limitSeconds, workerUrl, pool);
    }
    verdict(i, judge.verdict(), judge.report(kMethodNames[i]));
    return judge;
  }));
}
