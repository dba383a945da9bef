// Tables of canonical operands and their exact results, each driving
// several routines, as one table of sums checks Add both ways and Subtract
// both ways: sums a + b = sum, products a * b = product, and quotients
// a = q * b + r with r < b. The operands have no zeros in front, so every
// routine of a table gives the canonical text. Data only, no test
// framework: the unit tests and the differential tests (which hold the
// reference model against them too) share it. Test-only.
#ifndef DIGITEXT_TESTING_TABLES_H_
#define DIGITEXT_TESTING_TABLES_H_

namespace digitext::testing {

struct Sum {
  const char* a;
  const char* b;
  const char* sum;
};

// Add(a, b) and Add(b, a) are sum; Subtract(sum, a) is b and
// Subtract(sum, b) is a.
inline constexpr Sum kSums[] = {
    {"0", "0", "0"},
    {"0", "10", "10"},
    {"0", "123", "123"},
    {"5", "5", "10"},
    {"12", "34", "46"},
    {"123", "45", "168"},
    {"195", "7", "202"},
    {"99", "1", "100"},
    {"1", "99", "100"},
    {"1", "499", "500"},
    {"99", "99", "198"},
    {"999", "1", "1000"},
    {"378", "78", "456"},
    {"333", "123", "456"},
    {"1", "99999999999999999999", "100000000000000000000"},
    {"999999999999999999999", "1", "1000000000000000000000"},
    {"12345678901234567890", "98765432109876543210", "111111111011111111100"},
    {"86419753208641975320", "12345678901234567890", "98765432109876543210"},
};

struct Product {
  const char* a;
  const char* b;
  const char* product;
};

// Multiply(a, b) and Multiply(b, a) are product; for a nonzero a,
// Divide(product, a) is b and Remainder(product, a) is "0", and the same
// for b.
inline constexpr Product kProducts[] = {
    {"7", "0", "0"},
    {"0", "12", "0"},
    {"10", "0", "0"},
    {"9", "9", "81"},
    {"5", "20", "100"},
    {"12", "102", "1224"},
    {"99", "99", "9801"},
    {"100", "100", "10000"},
    {"123456789", "987654321", "121932631112635269"},
    {"999999999", "999999999", "999999998000000001"},
    {"1000000000", "1000000000", "1000000000000000000"},
    {"123456789012345678901234567890", "987654321", "121932631124828532112482853211126352690"},
    {"99999999999999999999", "99999999999999999999", "9999999999999999999800000000000000000001"},
};

struct Quotient {
  const char* a;
  const char* b;
  const char* q;
  const char* r;
};

// Divide(a, b) and SmallQuotient(a, b) are q, Remainder(a, b) is r, and
// Add(Multiply(q, b), r) is a again.
inline constexpr Quotient kQuotients[] = {
    {"0", "7", "0", "0"},
    {"3", "7", "0", "3"},
    {"9", "10", "0", "9"},
    {"7", "100", "0", "7"},
    {"99", "100", "0", "99"},
    {"7", "7", "1", "0"},
    {"123", "123", "1", "0"},
    {"7", "3", "2", "1"},
    {"10", "3", "3", "1"},
    {"14", "7", "2", "0"},
    {"99", "9", "11", "0"},
    {"99", "10", "9", "9"},
    {"100", "7", "14", "2"},
    {"104", "7", "14", "6"},
    {"105", "7", "15", "0"},
    {"1000", "7", "142", "6"},
    {"1000", "10", "100", "0"},
    {"12345", "1", "12345", "0"},
    {"123456", "789", "156", "372"},
    {"999999", "999", "1001", "0"},
    {"1000000", "1000", "1000", "0"},
    {"123456789", "1000", "123456", "789"},
    {"121932631112635268", "987654321", "123456788", "987654320"},
    {"121932631112635270", "987654321", "123456789", "1"},
    {"100000000000000000000", "7", "14285714285714285714", "2"},
};

}  // namespace digitext::testing

#endif  // DIGITEXT_TESTING_TABLES_H_
