// digitext for JavaScript: exact arithmetic on unsigned decimal integers
// held as texts of digit characters, in WebAssembly, for Node and browsers.
//
//   import { load } from "digitext";
//   const dt = await load();
//   dt.multiply("12", "102");  // "1224"
//
// The module is the C++ library behind its C interface. A text is a
// JavaScript string read one byte a character: code units 0 to 255 stand
// for the bytes 0 to 255, both ways, and a code unit above 255 is a
// RangeError. Operands are copied into the module's memory, into buffers
// taken once per instance; results come back through one result buffer
// that holds the longest.

import createDigitextModule from "./digitext.mjs";

/** The longest text any routine accepts or builds. */
export const MAX_TEXT_LENGTH = 32767;

// DIGITEXT_BUFFER_SIZE of the C interface: any result and its NUL.
const BUFFER_SIZE = 32768;

// The statuses of the C interface; 1 to 4 are the kinds of TextError.
const OK = 0;
const NO_MEMORY = 7;
const KINDS = [undefined, "negative_count", "too_long", "bad_position", "not_a_digit"];

/**
 * A routine's own failure: `kind` is "negative_count", "too_long",
 * "bad_position" or "not_a_digit", and the message is the library's, naming
 * the routine, the operand and what was wrong.
 */
export class TextError extends Error {
  constructor(kind, message) {
    super(message);
    this.name = "TextError";
    this.kind = kind;
  }
}

/**
 * Makes an instance of the module. `options.wasm` says where the module is
 * when it is not the digitext.wasm beside this file: a URL (or its text,
 * resolved against the page), the module's bytes, or a WebAssembly.Module.
 * Each call makes an instance of its own, with its own memory.
 */
export async function load(options = undefined) {
  const compiled = await compile(options?.wasm ?? new URL("./digitext.wasm", import.meta.url));
  // Emscripten's loader supplies the imports and starts the runtime; it is
  // given the instance rather than left to fetch or read the file itself.
  let instance;
  let failed;
  const failure = new Promise((_, reject) => {
    failed = reject;
  });
  await Promise.race([
    failure,
    createDigitextModule({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(compiled, imports).then((made) => {
          instance = made;
          receive(made, compiled);
        }, failed);
        return {};
      },
    }),
  ]);
  return bind(instance.exports);
}

async function compile(source) {
  if (source instanceof WebAssembly.Module) return source;
  if (source instanceof ArrayBuffer || ArrayBuffer.isView(source)) {
    return WebAssembly.compile(source);
  }
  if (typeof source !== "string" && !(source instanceof URL)) {
    throw new TypeError(
      "load: options.wasm must be a URL, bytes or a WebAssembly.Module, not " + typeName(source),
    );
  }
  const url = new URL(source, globalThis.location?.href);
  if (url.protocol === "file:") {
    const { readFile } = await import(/* webpackIgnore: true */ "node:fs/promises");
    return WebAssembly.compile(await readFile(url));
  }
  const response = await fetch(url);
  if (!response.ok) {
    throw new Error(`load: ${url}: HTTP ${response.status} ${response.statusText}`);
  }
  if (
    typeof WebAssembly.compileStreaming === "function" &&
    response.headers.get("Content-Type") === "application/wasm"
  ) {
    return WebAssembly.compileStreaming(response);
  }
  return WebAssembly.compile(await response.arrayBuffer());
}

function typeName(value) {
  return value === null ? "null" : Array.isArray(value) ? "an array" : typeof value;
}

function checkText(routine, operand, text) {
  if (typeof text !== "string") {
    throw new TypeError(`${routine}: ${operand} must be a string, not ${typeName(text)}`);
  }
}

function checkCount(routine, n) {
  if (typeof n !== "number") {
    throw new TypeError(`${routine}: count n must be a number, not ${typeName(n)}`);
  }
  if (!Number.isInteger(n) || n < -32768 || n > 32767) {
    throw new RangeError(`${routine}: count n is ${n}; a count is an integer in -32,768..32,767`);
  }
}

// 40001 as "40,001", as the library's messages write numbers.
function grouped(n) {
  return String(n).replace(/\B(?=(\d{3})+$)/g, ",");
}

function hex(code) {
  return "U+" + code.toString(16).toUpperCase().padStart(4, "0");
}

// Strings of more characters than this go to memory through TextEncoder,
// which copies text of code units below 128 at once; shorter ones are
// copied a code unit at a time, which costs less than the call. Results
// come back the same ways.
const AT_ONCE = 32;
const encoder = new TextEncoder();
// Bytes below 128 decode as UTF-8 one code unit each, which the length of
// what comes back proves (a byte above 127 makes a shorter text, or fails);
// any other bytes become code units by way of UTF-16. Both are exact.
const utf8 = new TextDecoder("utf-8", { fatal: true });
const utf16 = new TextDecoder("utf-16le");

// The instance's routines, on its exports.
function bind(wasm) {
  const memory = wasm.memory;
  let heap = new Uint8Array(memory.buffer);
  // The view of memory, taken anew when memory has grown (which detaches
  // the old buffer): any call into the module may grow it.
  const bytes = () => (heap.byteLength === 0 ? (heap = new Uint8Array(memory.buffer)) : heap);

  // The buffers: two operands, the result, its length and a number result.
  const block = wasm.malloc(3 * BUFFER_SIZE + 8);
  if (block === 0) throw new RangeError("load: no memory for the module's buffers");
  const A = block;
  const B = block + BUFFER_SIZE;
  const OUT = block + 2 * BUFFER_SIZE;
  const OUT_LEN = block + 3 * BUFFER_SIZE;
  const RESULT = OUT_LEN + 4;

  const word = (p) => {
    const h = bytes();
    return h[p] | (h[p + 1] << 8) | (h[p + 2] << 16) | (h[p + 3] << 24);
  };

  // Copies text into memory at p, a byte a code unit.
  function write(routine, operand, text, p) {
    const n = text.length;
    const h = bytes();
    if (n > AT_ONCE && encoder.encodeInto(text, h.subarray(p, p + n)).read === n) return;
    // A code unit of 128 or more takes two bytes or more in UTF-8, so
    // encodeInto stopped short: copy it here, checking every code unit.
    for (let i = 0; i < n; i++) {
      const c = text.charCodeAt(i);
      if (c > 255) {
        throw new RangeError(
          `${routine}: ${operand}: character ${hex(text.codePointAt(i))} at position ${grouped(i + 1)} ` +
            "is above U+00FF; a text holds characters of one byte",
        );
      }
      h[p + i] = c;
    }
  }

  // Runs call(pa, pb) with the operands a and b in memory. An operand too
  // long for its buffer (which the routine will refuse) is copied to a
  // block of its own, freed afterwards.
  function withOperands(routine, names, a, b, call) {
    if (a.length <= MAX_TEXT_LENGTH && b.length <= MAX_TEXT_LENGTH) {
      write(routine, names[0], a, A);
      write(routine, names[1], b, B);
      return call(A, B);
    }
    const blocks = [];
    try {
      const place = (operand, text, buffer) => {
        if (text.length <= MAX_TEXT_LENGTH) return buffer;
        const p = wasm.malloc(text.length);
        if (p === 0) throw new RangeError(`${routine}: no memory for ${operand}`);
        blocks.push(p);
        return p;
      };
      const pa = place(names[0], a, A);
      const pb = place(names[1], b, B);
      write(routine, names[0], a, pa);
      write(routine, names[1], b, pb);
      return call(pa, pb);
    } finally {
      for (const p of blocks) wasm.free(p);
    }
  }

  function cString(p) {
    const h = bytes();
    let s = "";
    for (; h[p] !== 0; p++) s += String.fromCharCode(h[p]);
    return s;
  }

  function fail(status) {
    const message = cString(wasm.digitext_last_error());
    if (KINDS[status] !== undefined) throw new TextError(KINDS[status], message);
    if (status === NO_MEMORY) throw new RangeError(message);
    throw new Error(message || cString(wasm.digitext_status_name(status)));
  }

  // The result text, a code unit a byte.
  function resultText() {
    const n = word(OUT_LEN);
    const h = bytes();
    if (n <= AT_ONCE) {
      let s = "";
      for (let i = 0; i < n; i++) s += String.fromCharCode(h[OUT + i]);
      return s;
    }
    const view = h.subarray(OUT, OUT + n);
    try {
      const s = utf8.decode(view);
      if (s.length === n) return s;
    } catch {
      // a byte above 127 that is not UTF-8: decoded below
    }
    const units = new Uint16Array(n);
    units.set(view);
    return utf16.decode(units);
  }

  function arithmetic(routine, names, f) {
    return (a, b) => {
      checkText(routine, names[0], a);
      checkText(routine, names[1], b);
      const status = withOperands(routine, names, a, b, (pa, pb) =>
        f(pa, a.length, pb, b.length, OUT, BUFFER_SIZE, OUT_LEN),
      );
      if (status !== OK) fail(status);
      return resultText();
    };
  }

  function scaling(routine, f) {
    return (a, n) => {
      checkText(routine, "operand a", a);
      checkCount(routine, n);
      const status = withOperands(routine, ["operand a", "operand a"], a, "", (pa) =>
        f(pa, a.length, n, OUT, BUFFER_SIZE, OUT_LEN),
      );
      if (status !== OK) fail(status);
      return resultText();
    };
  }

  // A routine of one or two texts with a number result.
  function value(routine, f, two) {
    const names = ["operand a", "operand b"];
    const run = (a, b) => {
      checkText(routine, names[0], a);
      if (two) checkText(routine, names[1], b);
      const status = withOperands(routine, names, a, two ? b : "", (pa, pb) =>
        two ? f(pa, a.length, pb, b.length, RESULT) : f(pa, a.length, RESULT),
      );
      if (status !== OK) fail(status);
      return word(RESULT);
    };
    return run;
  }
  const truth = (routine, f, two) => {
    const run = value(routine, f, two);
    return two ? (a, b) => run(a, b) === -1 : (a) => run(a) === -1;
  };
  const magnitude = value("Magnitude", wasm.digitext_magnitude, false);
  const sum = ["operand a", "operand b"];
  const division = ["dividend", "divisor"];

  return Object.freeze({
    add: arithmetic("Add", sum, wasm.digitext_add),
    subtract: arithmetic("Subtract", sum, wasm.digitext_subtract),
    multiply: arithmetic("Multiply", sum, wasm.digitext_multiply),
    divide: arithmetic("Divide", division, wasm.digitext_divide),
    smallQuotient: arithmetic("SmallQuotient", division, wasm.digitext_small_quotient),
    remainder: arithmetic("Remainder", division, wasm.digitext_remainder),
    power: arithmetic("Power", ["base", "exponent"], wasm.digitext_power),
    scaleUp: scaling("ScaleUp", wasm.digitext_scale_up),
    scaleDown: scaling("ScaleDown", wasm.digitext_scale_down),
    magnitude: (a) => magnitude(a),
    isEven: truth("IsEven", wasm.digitext_is_even, false),
    isOdd: truth("IsOdd", wasm.digitext_is_odd, false),
    isZero: truth("IsZero", wasm.digitext_is_zero, false),
    isEqual: truth("IsEqual", wasm.digitext_is_equal, true),
    isGreater: truth("IsGreater", wasm.digitext_is_greater, true),
    isLess: truth("IsLess", wasm.digitext_is_less, true),
    /** The library's version, "1.1.0". */
    version: cString(wasm.digitext_version()),
    /** Bytes of memory the module's allocator has taken so far (it never gives any back). */
    heapBytes: () => wasm.sbrk(0) >>> 0,
  });
}
