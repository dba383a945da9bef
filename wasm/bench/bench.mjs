// The JavaScript package in Node, side by side in one run with the same
// inputs: BigInt text in to text out, (BigInt(a) op BigInt(b)).toString(),
// and, for the rows that name it, the native library (native_time, built
// by wasm/bench/run). Prints markdown: the machine, the module's size and
// the table of medians.
//
//   node wasm/bench/bench.mjs [--native PATH] [--ms MILLISECONDS]
//
// Each cell is the median time of one call over batches of calls, the
// digitext and BigInt batches interleaved (and, beside the native library,
// rounds of both and a native run in turn); every result is checked
// against BigInt's first.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { cpus, tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";

const here = path.dirname(fileURLToPath(import.meta.url));
const packageDir = path.resolve(process.env.DIGITEXT_NPM_DIR ?? path.join(here, "..", "..", "build", "wasm", "npm"));
const option = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const native = option("--native", null);
const budgetMs = Number(option("--ms", 300));

const { load } = await import(pathToFileURL(path.join(packageDir, "index.mjs")).href);
const dt = await load();

// Seeded digits (a linear congruential generator is plenty for operands).
let state = 20261224n;
function digits(n) {
  let s = "";
  while (s.length < n) {
    state = (state * 6364136223846793005n + 1442695040888963407n) & 0xffffffffffffffffn;
    s += (state >> 11n).toString().slice(1, 16);
  }
  s = s.slice(0, n);
  return n > 0 && s[0] === "0" ? "7" + s.slice(1) : s;
}

// Median nanoseconds a call of each function, over interleaved batches.
function timeAll(fns, ms = budgetMs) {
  const reps = fns.map((f) => {
    let n = 1;
    for (;;) {
      const t = performance.now();
      for (let i = 0; i < n; i++) f();
      if (performance.now() - t > 5) return n;
      n *= 2;
    }
  });
  const samples = fns.map(() => []);
  const end = performance.now() + ms * fns.length;
  while (performance.now() < end || samples[0].length < 11) {
    fns.forEach((f, k) => {
      const t = performance.now();
      for (let i = 0; i < reps[k]; i++) f();
      samples[k].push(((performance.now() - t) / reps[k]) * 1e6);
    });
  }
  return samples.map((s) => s.sort((x, y) => x - y)[s.length >> 1]);
}

const median = (xs) => [...xs].sort((x, y) => x - y)[xs.length >> 1];

// A row beside the native library on the same operands: rounds of the
// JavaScript cells and a native run in turn, so that both meet the same
// load; the medians of the rounds' medians.
const scratch = mkdtempSync(path.join(tmpdir(), "digitext-bench-"));
const ROUNDS = 5;
function timeWithNative(routine, a, b, fns) {
  const fa = path.join(scratch, "a");
  const fb = path.join(scratch, "b");
  writeFileSync(fa, a);
  writeFileSync(fb, b);
  const ours = [];
  const natives = [];
  const budget = String(Math.max(50, budgetMs / ROUNDS));
  for (let i = 0; i < ROUNDS; i++) {
    ours.push(timeAll(fns, budgetMs / ROUNDS));
    natives.push(Number(execFileSync(native, [routine, fa, fb, budget], { encoding: "utf8" })));
  }
  return [...fns.map((_, k) => median(ours.map((r) => r[k]))), median(natives)];
}

function format(ns) {
  if (ns === null) return "";
  if (ns < 1e3) return `${ns.toPrecision(3)} ns`;
  if (ns < 1e6) return `${(ns / 1e3).toPrecision(3)} µs`;
  return `${(ns / 1e6).toPrecision(3)} ms`;
}

const grouped = (n) => String(n).replace(/\B(?=(\d{3})+$)/g, ",");
const pow10 = (n) => 10n ** BigInt(n);

// Rows: routine, description, operands, BigInt's text in to text out, and
// whether the native build runs beside them.
const rows = [];
function row(routine, a, b, viaBigInt, withNative = false, label = null) {
  const describe = (x) => (typeof x === "number" ? `n = ${grouped(x)}` : `${grouped(x.length)}`);
  rows.push({ routine, label: label ?? `${describe(a)}, ${describe(b)}`, a, b, viaBigInt, withNative });
}

const big = (a, b, op) => () => op(BigInt(a), BigInt(b)).toString();
for (const size of [1000, "max"]) {
  const max = size === "max";
  const n = max ? 32766 : 1000;
  const half = max ? 16383 : 500;
  const [a, b, c, d] = [digits(n), digits(n), digits(half), digits(max ? 16383 : 1000)];
  row("add", a, b, big(a, b, (x, y) => x + y));
  row("subtract", a, c, big(a, c, (x, y) => (x >= y ? x - y : 0n)));
  row("multiply", c, max ? d : b, big(c, max ? d : b, (x, y) => x * y), max);
  if (!max) row("multiply", a, b, big(a, b, (x, y) => x * y));
  row("divide", a, c, big(a, c, (x, y) => x / y), max);
  row("smallQuotient", a, c, big(a, c, (x, y) => x / y));
  row("remainder", a, c, big(a, c, (x, y) => x % y));
  const e = max ? "35499" : "1183"; // 7^e has 30,001 or 1,000 digits
  row("power", "7", e, big("7", e, (x, y) => x ** y), max, `"7" ^ "${e}"`);
  const k = max ? 16383 : 500;
  row("scaleUp", c, k, () => (BigInt(c) * pow10(k)).toString());
  row("scaleDown", a, k, () => (BigInt(a) / pow10(k)).toString());
}

const lines = [];
const print = (line = "") => {
  lines.push(line);
  console.log(line);
};

const wasmBytes = readFileSync(path.join(packageDir, "digitext.wasm"));
const js = ["index.mjs", "digitext.mjs"].map((f) => readFileSync(path.join(packageDir, f)));
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
print(`- date: ${new Date().toISOString().slice(0, 16).replace("T", " ")} UTC`);
print(`- machine: ${cpus()[0]?.model ?? "unknown"}, ${cpus().length} cores`);
print(`- Node ${process.versions.node} (V8 ${process.versions.v8}); digitext ${dt.version}`);
print(
  `- module: digitext.wasm ${kib(wasmBytes.length)} (${kib(gzipSync(wasmBytes, { level: 9 }).length)} gzip); ` +
    `index.mjs + digitext.mjs ${kib(js[0].length + js[1].length)} ` +
    `(${kib(gzipSync(Buffer.concat(js), { level: 9 }).length)} gzip)`,
);
print();

// The cost of a call itself.
const [tiny] = timeAll([() => dt.add("1", "2")]);
print(`add("1", "2"): ${format(tiny)} a call (target: under 1 µs)`);
print();

print("| routine | operands (digits) | digitext | BigInt | ratio | native | wasm / native |");
print("|---|---|---:|---:|---:|---:|---:|");
for (const r of rows) {
  const expected = r.viaBigInt();
  const got = dt[r.routine](r.a, r.b);
  if (got !== expected) throw new Error(`${r.routine} (${r.label}): digitext and BigInt differ`);
  const fns = [() => dt[r.routine](r.a, r.b), r.viaBigInt];
  const [ours, theirs, nat] =
    r.withNative && native ? timeWithNative(r.routine, r.a, r.b, fns) : [...timeAll(fns), null];
  const ratio = (ours / theirs).toPrecision(3);
  const versus = nat === null ? "" : `${(ours / nat).toFixed(2)}`;
  print(`| ${r.routine} | ${r.label} | ${format(ours)} | ${format(theirs)} | ${ratio} | ${format(nat)} | ${versus} |`);
}
rmSync(scratch, { recursive: true, force: true });

const out = option("--out", null);
if (out) writeFileSync(out, lines.join("\n") + "\n");
