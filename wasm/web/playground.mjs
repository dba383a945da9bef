// The playground: one routine of the package on the operands in the form.
// The query ?op=Multiply&a=12&b=102 fills the form and computes at once.
import { load, TextError, MAX_TEXT_LENGTH } from "./digitext/index.mjs";

// Each routine: its method, the label of its second operand (none for
// one operand, "count" for a number), and what it gives.
const ROUTINES = {
  Add: ["add", "b", "a + b; zeros in front stay"],
  Subtract: ["subtract", "b", "a − b, or 0 when b is greater"],
  Multiply: ["multiply", "b", "a × b, with at least len(a) + len(b) − 1 characters"],
  Divide: ["divide", "b", "a div b; 0 for a zero divisor"],
  SmallQuotient: ["smallQuotient", "b", "a div b, for a divisor that is not zero"],
  Remainder: ["remainder", "b", "a mod b; a for a zero divisor"],
  Power: ["power", "exponent e", "a to the power e; 1 for a zero exponent"],
  ScaleUp: ["scaleUp", "count n", "a followed by n zeros"],
  ScaleDown: ["scaleDown", "count n", "a without its last n characters"],
  Magnitude: ["magnitude", null, "the length of a, less 1"],
  IsEven: ["isEven", null, "a is not empty and its last digit is even"],
  IsOdd: ["isOdd", null, "a is not empty and its last digit is odd"],
  IsZero: ["isZero", null, "every character of a is 0 (true for the empty text)"],
  IsEqual: ["isEqual", "b", "a and b are the same text"],
  IsGreater: ["isGreater", "b", "a ranks above b: the longer text first, then by digits"],
  IsLess: ["isLess", "b", "a ranks below b"],
};

const $ = (id) => document.getElementById(id);
const form = $("form");
const op = $("op");
const a = $("a");
const b = $("b");
const result = $("result");
const info = $("info");
const copy = $("copy");
const compute = $("compute");

const grouped = (n) => String(n).replace(/\B(?=(\d{3})+$)/g, ",");
const characters = (n) => `${grouped(n)} character${n === 1 ? "" : "s"}`;

function countOf(field, out) {
  const n = field.value.length;
  out.textContent = characters(n) + (n > MAX_TEXT_LENGTH ? ` (over ${grouped(MAX_TEXT_LENGTH)})` : "");
}

function showRoutine() {
  const [, second, summary] = ROUTINES[op.value];
  $("summary").textContent = `${op.value}: ${summary}.`;
  $("b-field").hidden = second === null;
  if (second !== null) $("b-label").textContent = second;
  b.rows = second === "count n" ? 1 : 3;
}

function show(text, className, detail) {
  $("outcome-title").textContent = className === "error" ? "Error" : "Result";
  result.textContent = text;
  result.className = className;
  info.textContent = detail;
  copy.disabled = className === "error" || text === "";
}

function run(dt) {
  const [method, second] = ROUTINES[op.value];
  const args = [a.value];
  if (second === "count n") {
    const text = b.value.trim();
    if (!/^[-+]?\d+$/.test(text)) {
      show(`${op.value}: count n must be an integer, not ${JSON.stringify(b.value)}`, "error", "");
      return;
    }
    args.push(Number(text));
  } else if (second !== null) {
    args.push(b.value);
  }
  const start = performance.now();
  try {
    const value = dt[method](...args);
    const ms = (performance.now() - start).toFixed(2);
    if (typeof value === "string") {
      const what = value === "" ? "the empty text" : characters(value.length);
      show(value, "", `${what}, ${ms} ms`);
    } else {
      show(String(value), "", `${typeof value}, ${ms} ms`);
    }
  } catch (e) {
    const kind = e instanceof TextError ? `TextError (${e.kind})` : e.name;
    show(e.message, "error", kind);
  }
  // Keep a short calculation in the address, to share it.
  const query = new URLSearchParams({ op: op.value, a: a.value });
  if (second !== null) query.set("b", b.value);
  if (query.toString().length < 2000) history.replaceState(null, "", `?${query}`);
}

op.addEventListener("change", showRoutine);
a.addEventListener("input", () => countOf(a, $("a-count")));
b.addEventListener("input", () => countOf(b, $("b-count")));
copy.addEventListener("click", async () => {
  try {
    await navigator.clipboard.writeText(result.textContent);
    copy.textContent = "Copied";
  } catch {
    // No clipboard (plain http, or not allowed): select the text instead.
    getSelection().selectAllChildren(result);
    copy.textContent = "Selected: press Ctrl+C";
  }
  setTimeout(() => (copy.textContent = "Copy result"), 1500);
});

const query = new URLSearchParams(location.search);
if (query.has("op") && Object.hasOwn(ROUTINES, query.get("op"))) op.value = query.get("op");
a.value = query.get("a") ?? "";
b.value = query.get("b") ?? "";
showRoutine();
countOf(a, $("a-count"));
countOf(b, $("b-count"));

try {
  const dt = await load();
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    run(dt);
  });
  compute.disabled = false;
  $("loading").textContent = `digitext ${dt.version}`;
  if (query.has("op")) run(dt);
} catch (e) {
  $("loading").textContent = "";
  show(`The module could not be loaded: ${e.message}`, "error", "");
}
