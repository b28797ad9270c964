/* A shared object for the tests of external functions and extension packages: every function
 * gives a result that shows whether each argument arrived in its place and kind. */
#include <stdio.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

static double counter;
static char text[256];

/* No arguments. */
EXPORT double nt_answer(void) { return 42; }

/* Four mixed arguments: 1000 a + 100 length(s) + 10 b + the first byte of t. */
EXPORT double nt_mix(double a, const char* s, double b, const char* t) {
  return 1000 * a + 100 * (double)strlen(s) + 10 * b + (unsigned char)t[0];
}

/* The four reals of the benchmark. */
EXPORT double nt_add4(double a, double b, double c, double d) { return a + b + c + d; }

/* Weighted sums: argument i (from 1) counts i times, so every place shows. */
EXPORT double nt_sum5(double a1, double a2, double a3, double a4, double a5) {
  return a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5;
}
EXPORT double nt_sum8(double a1, double a2, double a3, double a4, double a5, double a6, double a7,
                      double a8) {
  return nt_sum5(a1, a2, a3, a4, a5) + 6 * a6 + 7 * a7 + 8 * a8;
}
EXPORT double nt_sum11(double a1, double a2, double a3, double a4, double a5, double a6, double a7,
                       double a8, double a9, double a10, double a11) {
  return a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7 + 8 * a8 + 9 * a9 + 10 * a10 +
         11 * a11;
}
EXPORT double nt_sum16(double a1, double a2, double a3, double a4, double a5, double a6, double a7,
                       double a8, double a9, double a10, double a11, double a12, double a13,
                       double a14, double a15, double a16) {
  return nt_sum11(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11) + 12 * a12 + 13 * a13 + 14 * a14 +
         15 * a15 + 16 * a16;
}

/* String results: "<a>+<b>", a null address, and the number written as text. */
EXPORT const char* nt_join(const char* a, const char* b) {
  snprintf(text, sizeof text, "%s+%s", a, b);
  return text;
}
EXPORT const char* nt_nothing(void) { return NULL; }
EXPORT const char* nt_text_of(double x) {
  snprintf(text, sizeof text, "<%g>", x);
  return text;
}

/* Writes into its argument: the caller's value must not change. */
EXPORT double nt_scribble(char* s) {
  double n = (double)strlen(s);
  if (s[0] != 0) s[0] = '#';
  return n;
}

/* State kept between calls: each call counts up by one from where the last left it. */
EXPORT double nt_count(void) { return ++counter; }

/* The initialisation and finalisation functions of the test package. */
EXPORT double nt_init(void) {
  counter = 100;
  return 0;
}
EXPORT double nt_final(void) {
  printf("native final after %g\n", counter);
  fflush(stdout);
  return 0;
}
