// The package's behaviour in Node: the rules for zeros in front, empty
// texts and zero divisors, every error and its kind, texts of one byte a
// character both ways, and a module that keeps working (and keeps its
// memory) through a long run of failures.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import path from "node:path";

import { digitext, packageDir } from "./support.mjs";

const { load, TextError, MAX_TEXT_LENGTH } = digitext;
const dt = await load();

const nines = (n) => "9".repeat(n);

test("results follow the rules for zeros in front, empty texts and zero", () => {
  const cases = [
    // Add and Multiply keep zeros in front; an empty text counts as zero.
    ["add", ["195", "7"], "202"],
    ["add", ["007", "1"], "008"],
    ["add", ["", ""], "0"],
    ["add", ["", "5"], "5"],
    ["multiply", ["12", "102"], "1224"],
    ["multiply", ["1", "001"], "001"],
    ["multiply", ["000", "12"], "0"],
    ["multiply", ["", "12"], "0"],
    // Subtract and the division routines work on values.
    ["subtract", ["100", "99"], "1"],
    ["subtract", ["5", "003"], "2"],
    ["subtract", ["99", "100"], "0"],
    ["subtract", ["005", "10"], "0"],
    ["subtract", ["", ""], ""],
    ["subtract", ["", "5"], "0"],
    ["divide", ["100", "7"], "14"],
    ["divide", ["100", "07"], "14"],
    ["divide", ["100", "0"], "0"],
    ["divide", ["", ""], "0"],
    ["smallQuotient", ["7", "3"], "2"],
    ["smallQuotient", ["06", "3"], "2"],
    ["smallQuotient", ["5", "0"], "0"],
    ["smallQuotient", ["0", "0"], "1"],
    ["remainder", ["100", "7"], "2"],
    ["remainder", ["7", "07"], "0"],
    ["remainder", ["0100", "0"], "100"],
    ["remainder", ["", ""], "0"],
    // Power: "1" for a zero exponent; the base itself for an exponent of value 1.
    ["power", ["2", "100"], "1267650600228229401496703205376"],
    ["power", ["0", "0"], "1"],
    ["power", ["5", ""], "1"],
    ["power", ["05", "1"], "05"],
    ["power", ["05", "01"], "05"],
    ["power", ["05", "2"], "025"],
    ["power", ["", "2"], "0"],
    // Scaling keeps the characters of a.
    ["scaleUp", ["12", 3], "12000"],
    ["scaleUp", ["012", 2], "01200"],
    ["scaleUp", ["000", 2], "0"],
    ["scaleUp", ["0", -1], "0"],
    ["scaleDown", ["0012", 1], "001"],
    ["scaleDown", ["12", 5], "0"],
    ["scaleDown", ["", 0], "0"],
    // The tests and comparisons read texts, not values.
    ["magnitude", [""], -1],
    ["magnitude", ["007"], 2],
    ["magnitude", [nines(MAX_TEXT_LENGTH)], 32766],
    ["isEven", ["010"], true],
    ["isOdd", ["0001"], true],
    ["isEven", [""], false],
    ["isOdd", [""], false],
    ["isZero", [""], true],
    ["isZero", ["000"], true],
    ["isZero", [" 0"], false],
    ["isEqual", ["05", "5"], false],
    ["isEqual", ["", ""], true],
    ["isGreater", ["10", "9"], true],
    ["isGreater", ["05", "7"], true],
    ["isLess", ["9", "10"], true],
    ["isLess", ["10", "10"], false],
  ];
  for (const [routine, args, expected] of cases) {
    assert.equal(dt[routine](...args), expected, `${routine}(${JSON.stringify(args)})`);
  }
});

test("the longest texts and results are accepted", () => {
  assert.equal(dt.add(nines(32766), "1"), "1" + "0".repeat(32766));
  assert.equal(dt.scaleUp("1", 32766), "1" + "0".repeat(32766));
  assert.equal(dt.multiply("5" + "0".repeat(32765), "2"), "1" + "0".repeat(32766));
  assert.equal(dt.divide(nines(MAX_TEXT_LENGTH), nines(MAX_TEXT_LENGTH)), "1");
});

test("a routine's failures are TextErrors with the kind and the library's message", () => {
  const cases = [
    ["add", [nines(32768), "1"], "too_long", /^Add: operand a is 32,768 characters/],
    ["isZero", ["0".repeat(40000)], "too_long", /^IsZero: operand a is 40,000 characters/],
    ["multiply", [nines(20000), nines(20000)], "too_long", /^Multiply: /],
    ["scaleUp", ["1", 32767], "too_long", /^ScaleUp: /],
    ["add", ["12", "1x"], "not_a_digit", /^Add: operand b: character 'x' at position 2 is not a digit$/],
    ["divide", ["1.5", "1"], "not_a_digit", /^Divide: dividend: character '.' at position 2/],
    ["power", ["2", "-1"], "not_a_digit", /^Power: exponent: /],
    ["isEven", ["1x"], "not_a_digit", /^IsEven: /],
    ["isGreater", ["1x", "12"], "not_a_digit", /^IsGreater: /],
    ["add", [nines(32767), "1"], "negative_count", /^Add: /],
    ["subtract", [nines(32767), "1"], "negative_count", /^Subtract: /],
    ["scaleUp", ["1", -1], "negative_count", /^ScaleUp: /],
    ["scaleDown", ["123", -32768], "negative_count", /^ScaleDown: /],
  ];
  for (const [routine, args, kind, message] of cases) {
    assert.throws(
      () => dt[routine](...args),
      (e) => e instanceof TextError && e.name === "TextError" && e.kind === kind && message.test(e.message),
      `${routine} with ${args.map((a) => String(a).slice(0, 8)).join(", ")}`,
    );
  }
});

test("errors come in order: too long, then not a digit, operand a before b", () => {
  const kindOf = (f) => {
    try {
      f();
    } catch (e) {
      return `${e.kind}: ${e.message.split(":")[1].trim()}`;
    }
    return "no error";
  };
  assert.equal(kindOf(() => dt.add("x", nines(32768))), "too_long: operand b is 32,768 characters; the longest text is 32,767");
  assert.equal(kindOf(() => dt.add("x", "y")), "not_a_digit: operand a");
  assert.equal(kindOf(() => dt.divide("1", "y")), "not_a_digit: divisor");
});

test("a bad argument is a TypeError or a RangeError, before the routine runs", () => {
  const cases = [
    [() => dt.add(12, "1"), TypeError, /^Add: operand a must be a string, not number$/],
    [() => dt.multiply("1", null), TypeError, /^Multiply: operand b must be a string, not null$/],
    [() => dt.power("2", 10n), TypeError, /^Power: exponent must be a string, not bigint$/],
    [() => dt.isZero(["0"]), TypeError, /not an array$/],
    [() => dt.isEqual("1"), TypeError, /^IsEqual: operand b must be a string, not undefined$/],
    [() => dt.scaleUp("1", "3"), TypeError, /^ScaleUp: count n must be a number, not string$/],
    [() => dt.scaleUp("1", 1.5), RangeError, /^ScaleUp: count n is 1.5; /],
    [() => dt.scaleDown("1", 32768), RangeError, /^ScaleDown: count n is 32768; /],
    [() => dt.scaleDown("1", -32769), RangeError, /count n is -32769/],
    [() => dt.scaleDown("1", NaN), RangeError, /count n is NaN/],
    [() => dt.add("1\u0100", "1"), RangeError, /^Add: operand a: character U\+0100 at position 2 is above U\+00FF/],
    [() => dt.isZero("0".repeat(100) + "\u{1F600}"), RangeError, /character U\+1F600 at position 101/],
    // Code units are checked before lengths: the text cannot be formed at all.
    [() => dt.add("1", nines(40000) + "\u20ac"), RangeError, /^Add: operand b: character U\+20AC at position 40,001 /],
  ];
  for (const [call, type, message] of cases) {
    assert.throws(call, (e) => e instanceof type && !(e instanceof TextError) && message.test(e.message), String(call));
  }
});

test("a text is one byte a character, every byte both ways", () => {
  let all = "";
  for (let c = 0; c < 256; c++) all += String.fromCharCode(c);
  assert.equal(dt.scaleDown(all + "x", 1), all);
  assert.equal(dt.scaleUp(all, 2), all + "00");
  assert.equal(dt.magnitude(all), 255);
  assert.equal(dt.isEqual(all, all), true);
  assert.equal(dt.isEqual("\u00e9", "\u00c3\u00a9"), false); // never UTF-8
  // Bytes that happen to be UTF-8 ("\u00c3\u00a9" are the bytes of "é") stay bytes.
  const utf8Bytes = "\u00c3\u00a9".repeat(40);
  assert.equal(dt.scaleDown(utf8Bytes + "1", 1), utf8Bytes);
  // The messages show the byte that is not a digit.
  assert.throws(() => dt.add("1\u00ff", "1"), /character '\\xff' at position 2/);
  // Long texts take another path into memory: the same bytes.
  const long = all.repeat(100);
  assert.equal(dt.scaleDown(long + "12", 2), long);
  assert.equal(dt.scaleDown("7".repeat(1000) + "12", 2), "7".repeat(1000));
});

test("100,000 failing calls in a row leave the module working and its memory flat", () => {
  const failing = [
    () => dt.add("1", "x"),
    () => dt.multiply(nines(32768), "1"),
    () => dt.scaleDown("1", -1),
    () => dt.subtract(nines(32767), "1"),
    () => dt.add(1, "1"),
    () => dt.isZero("\u0100"),
  ];
  const round = (count) => {
    let caught = 0;
    for (let i = 0; i < count; i++) {
      try {
        failing[i % failing.length]();
      } catch {
        caught++;
      }
    }
    return caught;
  };
  assert.equal(round(1000), 1000);
  const heap = dt.heapBytes();
  assert.equal(round(100000), 100000);
  assert.equal(dt.heapBytes(), heap, "the allocator took more memory");
  assert.equal(dt.multiply("12", "102"), "1224");
  assert.equal(dt.power("2", "64"), "18446744073709551616");
});

test("a result is a string of its own: the result buffer is reused", () => {
  const first = dt.multiply(nines(5000), nines(5000));
  const copy = first.slice();
  dt.multiply(nines(6000), "8");
  assert.equal(first, copy);
  assert.equal(typeof first, "string");
});

test("load() takes the module as a URL, bytes or a compiled module, and makes separate instances", async () => {
  const file = path.join(packageDir, "digitext.wasm");
  const bytes = await readFile(file);
  const compiled = await WebAssembly.compile(bytes);
  for (const wasm of [new URL(`file://${file}`), bytes, new Uint8Array(bytes).buffer, compiled]) {
    const other = await load({ wasm });
    assert.equal(other.add("99", "1"), "100");
    assert.equal(other.version, dt.version);
  }
  assert.equal((await load(null)).add("1", "1"), "2");
  await assert.rejects(load({ wasm: 42 }), TypeError);
  await assert.rejects(load({ wasm: new Uint8Array([0, 97, 115, 109]) }), WebAssembly.CompileError);
  await assert.rejects(load({ wasm: new URL("file:///nonexistent/digitext.wasm") }), /ENOENT/);
});

test("the version is the package's", async () => {
  const manifest = JSON.parse(await readFile(path.join(packageDir, "package.json"), "utf8"));
  assert.equal(dt.version, manifest.version);
  assert.match(dt.version, /^\d+\.\d+\.\d+$/);
  assert.equal(Object.isFrozen(dt), true);
});

test("index.d.ts declares exactly what the package gives", async () => {
  const types = await readFile(path.join(packageDir, "index.d.ts"), "utf8");
  const body = /export interface Digitext \{([\s\S]*?)\n\}/.exec(types)[1];
  const declared = [...body.matchAll(/^ {2}(?:readonly )?(\w+)[(:]/gm)].map((m) => m[1]);
  assert.deepEqual(declared.sort(), Object.keys(dt).sort());
  const exported = [...types.matchAll(/^export declare (?:const|class|function) (\w+)/gm)].map((m) => m[1]);
  assert.deepEqual(exported.sort(), Object.keys(digitext).sort());
});
