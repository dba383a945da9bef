// Types of the digitext package: exact arithmetic on unsigned decimal
// integers held as texts of digit characters, in WebAssembly.
//
// A text is a string read one byte a character (code units 0 to 255) of at
// most MAX_TEXT_LENGTH characters. A non-string operand is a TypeError, a
// code unit above 255 a RangeError, and a count that is not an integer in
// -32,768..32,767 a RangeError (a TypeError when it is not a number). The
// routines' own failures are TextErrors.

/** The longest text any routine accepts or builds. */
export declare const MAX_TEXT_LENGTH: 32767;

/** What went wrong in a routine. */
export type TextErrorKind = "negative_count" | "too_long" | "bad_position" | "not_a_digit";

/** A routine's own failure, with the library's message. */
export declare class TextError extends Error {
  constructor(kind: TextErrorKind, message: string);
  readonly name: "TextError";
  /**
   * "too_long": an operand over 32,767 characters, or a result that would be;
   * "not_a_digit": a character other than "0" to "9" where a digit is needed;
   * "negative_count": a negative scale count, or a sum or difference whose
   * working text would need 32,768 characters; "bad_position": a position
   * outside a text.
   */
  readonly kind: TextErrorKind;
}

/** Where load() finds the module when it is not the digitext.wasm beside index.mjs. */
export interface LoadOptions {
  /** A URL (a string is resolved against the page), the module's bytes, or the compiled module. */
  wasm?: URL | string | BufferSource | WebAssembly.Module;
}

/** One instance of the module, with its own memory. */
export interface Digitext {
  /** a + b. Zeros in front stay: add("007", "1") is "008". */
  add(a: string, b: string): string;
  /** a - b, or "0" when b is greater; zeros in front are dropped: subtract("5", "003") is "2". */
  subtract(a: string, b: string): string;
  /** a × b, with at least a.length + b.length - 1 characters: multiply("1", "001") is "001". */
  multiply(a: string, b: string): string;
  /** a div b; "0" for a divisor of value zero. */
  divide(a: string, b: string): string;
  /** a div b, as divide, for a divisor that is not zero. */
  smallQuotient(a: string, b: string): string;
  /** a mod b; the dividend's value for a divisor of value zero. */
  remainder(a: string, b: string): string;
  /** a to the power e (a digit text); "1" for an exponent of value zero. */
  power(a: string, e: string): string;
  /** a followed by n zeros; "0" for a zero a. */
  scaleUp(a: string, n: number): string;
  /** a without its last n characters; "0" when a has n or fewer. */
  scaleDown(a: string, n: number): string;
  /** The length of a, less one: -1 for "". */
  magnitude(a: string): number;
  /** a is not empty and its last digit is even. */
  isEven(a: string): boolean;
  /** a is not empty and its last digit is odd. */
  isOdd(a: string): boolean;
  /** Every character of a is "0" (true for ""). */
  isZero(a: string): boolean;
  /** a and b are the same text: isEqual("05", "5") is false. */
  isEqual(a: string, b: string): boolean;
  /** a ranks above b: the longer text first, then by digits. */
  isGreater(a: string, b: string): boolean;
  /** a ranks below b. */
  isLess(a: string, b: string): boolean;
  /** The library's version, "1.1.0". */
  readonly version: string;
  /** Bytes of memory the module's allocator has taken so far (it never gives any back). */
  heapBytes(): number;
}

/** Makes an instance of the module. */
export declare function load(options?: LoadOptions): Promise<Digitext>;
