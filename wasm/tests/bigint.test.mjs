// The package against JavaScript's BigInt on random canonical operands of
// every size up to 32,767 digits, for the arithmetic routines. Where a
// result would be too long, the package must say so with a TextError.
//
// DIGITEXT_SEED picks another seed; a failure prints the seed, the sizes
// and (when short) the operands.
import { test } from "node:test";
import assert from "node:assert/strict";

import { digitext, random } from "./support.mjs";

const { load, TextError, MAX_TEXT_LENGTH } = digitext;
const dt = await load();
const seed = Number(process.env.DIGITEXT_SEED ?? 20261224);
const CASES = 400;

// A size in [0, max]: small sizes, sizes around the nine-digit limbs and
// every scale up to max, about equally often.
function sizer(rng) {
  return (max) => {
    switch (rng.below(4)) {
      case 0:
        return rng.below(Math.min(max, 40) + 1);
      case 1:
        return Math.min(max, 9 * (1 + rng.below(400)) + rng.below(3) - 1);
      case 2:
        return max - rng.below(Math.min(max, 50) + 1);
      default:
        return Math.min(max, Math.floor(Math.exp((rng.below(1e9) / 1e9) * Math.log(max + 1))));
    }
  };
}

function show(text) {
  return text.length <= 60 ? JSON.stringify(text) : `<${text.length} digits>`;
}

// Checks routine(a, b) against expected (a string, or null for too_long).
function check(routine, a, b, expected) {
  const where = `${routine}(${show(a)}, ${show(b)}), seed ${seed}`;
  if (expected !== null && expected.length <= MAX_TEXT_LENGTH) {
    assert.equal(dt[routine](a, b), expected, where);
  } else {
    assert.throws(() => dt[routine](a, b), (e) => e instanceof TextError && e.kind === "too_long", where);
  }
}

// Each routine: the longest first operand it takes (Add and Subtract
// refuse 32,767 characters where they must work the operand, and so do
// SmallQuotient and Remainder through their subtractions), and BigInt's
// answer for canonical operands.
const routines = {
  add: [32766, 32766, (x, y) => x + y],
  subtract: [32766, 32767, (x, y) => (x >= y ? x - y : 0n)],
  multiply: [32767, 32767, (x, y) => x * y],
  divide: [32767, 32767, (x, y) => (y === 0n ? 0n : x / y)],
  smallQuotient: [32766, 32767, (x, y) => (y === 0n ? 0n : x / y)],
  remainder: [32766, 32767, (x, y) => (y === 0n ? x : x % y)],
};

for (const [routine, [maxA, maxB, exact]] of Object.entries(routines)) {
  test(`${routine} agrees with BigInt`, () => {
    const rng = random(seed + routine.length);
    const size = sizer(rng);
    const run = (a, b) => {
      // Empty operands count as zero; two empty texts are Subtract's own case.
      if (routine === "subtract" && a === "" && b === "") return;
      check(routine, a, b, exact(BigInt(a), BigInt(b)).toString());
    };
    for (let i = 0; i < CASES; i++) {
      const la = size(maxA);
      // Products must mostly fit: the second size is taken to fit beside the first.
      const lb = routine === "multiply" && rng.below(4) !== 0 ? size(Math.max(0, 32768 - la)) : size(maxB);
      run(rng.digits(la), rng.digits(lb));
    }
    // The largest operands, and the shortest of the longest.
    run(rng.digits(maxA), rng.digits(maxB));
    run(rng.digits(maxA), rng.digits(1));
    run("9".repeat(maxA), "9".repeat(Math.min(maxB, 16383)));
    run(rng.digits(maxA), rng.digits(maxA >> 1));
  });
}

test("power agrees with BigInt", () => {
  const rng = random(seed + 5);
  const size = sizer(rng);
  for (let i = 0; i < CASES; i++) {
    const la = 1 + size(2000);
    const a = rng.digits(la);
    // Exponents that keep the power near or under the longest text.
    const e = rng.below(Math.floor(40000 / la) + 2);
    const expected = BigInt(a) ** BigInt(e);
    check("power", a, String(e), expected.toString());
  }
  check("power", "7", "35499", (7n ** 35499n).toString());
  // 2^108848 has 32,767 digits, 2^108852 one more.
  check("power", "2", "108848", (2n ** 108848n).toString());
  check("power", "2", "108852", (2n ** 108852n).toString());
  check("power", "1", "9".repeat(32766), "1");
  check("power", "0", "9".repeat(32766), "0");
});
