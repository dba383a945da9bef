// Internal: attributes the library gives its functions where the compiler
// understands them.
#ifndef DIGITEXT_INTERNAL_COMPILER_H_
#define DIGITEXT_INTERNAL_COMPILER_H_

// Keeps a function out of line: the general path of a routine behind the
// shortcut for operands of a few digits, so that the shortcut pays for no
// more than it uses, or the making of an error's message, so that its
// temporaries live and die in a frame of their own.
#if defined(__GNUC__) || defined(__clang__)
#define DIGITEXT_NOINLINE __attribute__((noinline))
#elif defined(_MSC_VER)
#define DIGITEXT_NOINLINE __declspec(noinline)
#else
#define DIGITEXT_NOINLINE
#endif

// Puts a function into each of its callers: the throwing of an error, so
// that the throw is made from the routine's own frame, one frame fewer for
// the exception to unwind (digitext/text/internal/diagnostics.h).
#if defined(__GNUC__) || defined(__clang__)
#define DIGITEXT_ALWAYS_INLINE inline __attribute__((always_inline))
#elif defined(_MSC_VER)
#define DIGITEXT_ALWAYS_INLINE __forceinline
#else
#define DIGITEXT_ALWAYS_INLINE inline
#endif

// Starts a function on a boundary of 64 bytes: the public routines whose
// shortcut for operands of a few digits takes a few nanoseconds. Where such
// a shortcut lies within the processor's blocks of fetched code otherwise
// depends on the sizes of the functions linked before it, and that alone
// moved Subtract "7" - "5" by a tenth of its time with the same
// instructions.
#if defined(__GNUC__) || defined(__clang__)
#define DIGITEXT_HOT_ENTRY __attribute__((aligned(64)))
#else
#define DIGITEXT_HOT_ENTRY
#endif

#endif  // DIGITEXT_INTERNAL_COMPILER_H_
