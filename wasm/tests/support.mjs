// What the tests of the package share: where the built package is, and a
// seeded random source whose seed a failing test prints.
import { fileURLToPath, pathToFileURL } from "node:url";
import path from "node:path";

const here = path.dirname(fileURLToPath(import.meta.url));

/** The npm package folder of the wasm build (DIGITEXT_NPM_DIR, or the preset's). */
export const packageDir = path.resolve(
  process.env.DIGITEXT_NPM_DIR ?? path.join(here, "..", "..", "build", "wasm", "npm"),
);

/** The playground folder of the same build. */
export const webDir = path.resolve(
  process.env.DIGITEXT_WEB_DIR ?? path.join(packageDir, "..", "web"),
);

/** The package, imported from its folder. */
export const digitext = await import(pathToFileURL(path.join(packageDir, "index.mjs")).href);

/** xorshift128+: the same numbers for the same seed. */
export function random(seed) {
  let s0 = BigInt.asUintN(64, BigInt(seed) * 0x9e3779b97f4a7c15n + 1n);
  let s1 = BigInt.asUintN(64, s0 * 0xbf58476d1ce4e5b9n + 7n);
  const next = () => {
    let x = s0;
    const y = s1;
    s0 = y;
    x = BigInt.asUintN(64, x ^ (x << 23n));
    s1 = x ^ y ^ (x >> 17n) ^ (y >> 26n);
    return Number(BigInt.asUintN(53, s1 + y));
  };
  /** An integer in [0, n). */
  const below = (n) => next() % n;
  /** A canonical digit text of n digits (no zero in front; "0" never for n > 1). */
  const digits = (n) => {
    if (n === 0) return "";
    let s = String(1 + below(9));
    while (s.length < n) s += String(next() % 1e15).padStart(15, "0");
    return s.slice(0, n);
  };
  return { below, digits };
}
