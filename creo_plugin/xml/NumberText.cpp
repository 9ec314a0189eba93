#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

// The one place that picks the number path. The fast path needs 128-bit integers, GCC or clang
// builtins and attributes, and stores digit words in little-endian byte order; every other compiler or
// target, and a build that defines MBXML_PORTABLE_NUMBERS, takes the standard conversion. Both write
// the same text; both are built and tested here.
#if !defined(MBXML_PORTABLE_NUMBERS) && defined(__GNUC__) && defined(__SIZEOF_INT128__) && \
    defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define MBXML_FAST_NUMBERS 1
#else
#define MBXML_FAST_NUMBERS 0
#endif

// The fast path's digit splitting: SSE2 lanes where there are some, 64-bit words otherwise (or with
// MBXML_SCALAR_DIGITS).
#if MBXML_FAST_NUMBERS && defined(__SSE2__) && !defined(MBXML_SCALAR_DIGITS)
#define MBXML_SSE2_DIGITS 1
#include <emmintrin.h>
#else
#define MBXML_SSE2_DIGITS 0
#endif

// Descriptions are mostly numbers, and the general fixed-precision conversion of the standard library
// is slow for them. On the fast path the common magnitudes are done here exactly in 128-bit integers:
// the 17 leading digits of the double's exact value, rounded to nearest with ties to even as "%.17g"
// does. Every other value goes through std::to_chars, which gives the same text more slowly.
namespace xmlnumber {
namespace {

char* copyText(char* out, const char* text) {
    const std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}

#if MBXML_FAST_NUMBERS

__extension__ typedef unsigned __int128 uint128;

constexpr std::uint64_t kTen16 = 10000000000000000ULL;
constexpr std::uint64_t kTen17 = 100000000000000000ULL;

// Powers and decimal-exponent estimates, computed by the compiler.
struct Tables {
    uint128 five[33];   // 5^0 .. 5^32: 5^32 times a 53-bit mantissa still fits in 128 bits
    uint128 ten[23];    // 10^0 .. 10^22
    int estimate[181];  // floor(e * log10(2)) for e = -54 .. 126, the binary exponents done here
    constexpr Tables() : five(), ten(), estimate() {
        five[0] = ten[0] = 1;
        for (int i = 1; i < 33; ++i)
            five[i] = five[i - 1] * 5;
        for (int i = 1; i < 23; ++i)
            ten[i] = ten[i - 1] * 10;
        // 2^e lies in [10^d, 10^(d + 1)) for d = floor(e * log10(2)): count the decimal digits of 2^e.
        for (int e = -54; e <= 126; ++e) {
            int d = 0;
            if (e >= 0) {
                uint128 power = static_cast<uint128>(1) << e;
                while (power >= 10) {
                    power /= 10;
                    ++d;
                }
            } else {
                // 2^e = 5^-e / 10^-e, and 5^-e has at most 38 digits for -e <= 54.
                uint128 power = 1;
                for (int i = 0; i < -e; ++i)
                    power *= 5;
                int digits = 0;
                for (uint128 p = power; p != 0; p /= 10)
                    ++digits;
                d = digits - 1 + e;
            }
            estimate[e + 54] = d;
        }
    }
};

constexpr Tables kTables;

const char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The 8 decimal digits of a value below 10^8, one per byte with the first in the lowest byte, as
// digit values (add '0' to each byte for the text). Splits into 4-digit, 2-digit and 1-digit halves in
// parallel lanes of one 64-bit word: each quotient is a multiplication and a shift, exact for the
// lane's range (x / 100 == x * 10486 >> 20 for x < 43699, x / 10 == x * 103 >> 10 for x < 179).
inline std::uint64_t eightDigitValues(std::uint32_t value) {
    const std::uint64_t merged = (value / 10000) | (static_cast<std::uint64_t>(value % 10000) << 32);
    const std::uint64_t hundredsHigh = ((merged * 10486) >> 20) & 0x0000007F0000007FULL;
    const std::uint64_t hundredsLow = merged - 100 * hundredsHigh;
    const std::uint64_t pairs = (hundredsLow << 16) + hundredsHigh;
    const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000FULL;
    return tens + ((pairs - 10 * tens) << 8);
}

constexpr std::uint64_t kZeros = 0x3030303030303030ULL;

// Trailing zero digits of an 8-digit word from eightDigitValues, which must not be 0: its last
// nonzero digit is its highest nonzero byte.
inline int trailingZeroDigits(std::uint64_t digitValues) {
    return __builtin_clzll(digitValues) / 8;
}

#if MBXML_SSE2_DIGITS
// The 16 digits of high * 10^8 + low (both below 10^8) as digit values, one per byte in reading order:
// the same halving steps as eightDigitValues, for both halves at once in the lanes of one register
// (x / 100 == ((x >> 2) * 2622) >> 16 for x < 10^4, x / 10 == (x * 6554) >> 16 for x < 100).
inline __m128i sixteenDigitValues(std::uint32_t high, std::uint32_t low) {
    const __m128i value = _mm_set_epi64x(low, high);
    const __m128i quarters =
        _mm_srli_epi64(_mm_mul_epu32(value, _mm_set1_epi32(static_cast<int>(0xD1B71759))), 45);
    const __m128i remainders = _mm_sub_epi64(value, _mm_mul_epu32(quarters, _mm_set1_epi32(10000)));
    const __m128i groups = _mm_or_si128(quarters, _mm_slli_epi64(remainders, 32));  // 4 digits per 32 bits
    const __m128i hundreds = _mm_mulhi_epu16(_mm_srli_epi32(groups, 2), _mm_set1_epi32(2622));
    const __m128i pairs = _mm_or_si128(
        hundreds, _mm_slli_epi32(_mm_sub_epi16(groups, _mm_mullo_epi16(hundreds, _mm_set1_epi32(100))), 16));
    const __m128i tens = _mm_mulhi_epu16(pairs, _mm_set1_epi16(6554));
    return _mm_or_si128(tens,
                        _mm_slli_epi16(_mm_sub_epi16(pairs, _mm_mullo_epi16(tens, _mm_set1_epi16(10))), 8));
}
#endif

// The 17 digits of a value in [10^16, 10^17) as text: the first, the next eight and the last eight
// (in memory order when stored), and how many remain without the trailing zeros (at least 1). Kept
// in registers: the layout below stores them where they belong, with no copy through memory.
struct DigitText {
    char first;
    std::uint64_t middle;
    std::uint64_t last;
    int length;
};

inline DigitText digitText(std::uint64_t value) {
    const auto upper = static_cast<std::uint32_t>(value / 100000000);  // 9 digits
    const auto first = upper / 100000000;
    const std::uint32_t middleValue = upper - first * 100000000;
    const auto lastValue = static_cast<std::uint32_t>(value - upper * 100000000ULL);
    DigitText text;
    text.first = static_cast<char>('0' + first);
#if MBXML_SSE2_DIGITS
    const __m128i digits = sixteenDigitValues(middleValue, lastValue);
    const __m128i chars = _mm_add_epi8(digits, _mm_set1_epi8(static_cast<char>('0')));
    text.middle = static_cast<std::uint64_t>(_mm_cvtsi128_si64(chars));
    text.last = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_srli_si128(chars, 8)));
    const unsigned nonzero =
        ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(digits, _mm_setzero_si128()))) & 0xFFFFu;
    text.length = nonzero == 0 ? 1 : 33 - __builtin_clz(nonzero);
#else
    const std::uint64_t middle = eightDigitValues(middleValue);
    const std::uint64_t last = eightDigitValues(lastValue);
    text.middle = middle + kZeros;
    text.last = last + kZeros;
    text.length = last != 0     ? 17 - trailingZeroDigits(last)
                  : middle != 0 ? 9 - trailingZeroDigits(middle)
                                : 1;
#endif
    return text;
}

// The 16 bytes middle, last (memory order) at `out`.
inline void storeSixteen(char* out, std::uint64_t middle, std::uint64_t last) {
    std::memcpy(out, &middle, 8);
    std::memcpy(out + 8, &last, 8);
}

// The 17 digits of value * 10^scale = whole + fraction, with whole in [10^16, 10^18), rounded to nearest
// with ties to even; false when whole is out of that range. The fraction is known by its relation to
// one half and whether it is zero.
inline bool roundToSeventeen(std::uint64_t whole, bool aboveHalf, bool atHalf, bool exact, int estimate,
                             std::uint64_t& digits, int& exponent10) {
    if (whole < kTen16 || whole >= 10 * kTen17)
        return false;
    exponent10 = estimate;
    bool roundUp;
    if (whole >= kTen17) {
        // 18 digits: the last one decides, the fraction only breaks a tie.
        const unsigned last = static_cast<unsigned>(whole % 10);
        whole /= 10;
        ++exponent10;
        roundUp = last > 5 || (last == 5 && (!exact || (whole & 1) != 0));
    } else {
        roundUp = aboveHalf || (atHalf && (whole & 1) != 0);
    }
    whole += roundUp ? 1 : 0;
    if (whole == kTen17) {
        whole = kTen16;
        ++exponent10;
    }
    digits = whole;
    return true;
}

// The 17 rounded significant digits and the decimal exponent of mantissa * 2^(exponent2 - 52), a
// normal value in [2^exponent2, 2^(exponent2 + 1)); false outside the magnitudes done exactly here.
bool significantDigits(std::uint64_t mantissa, int exponent2, std::uint64_t& digits, int& exponent10) {
    if (exponent2 < -54 || exponent2 > 126)
        return false;
    const int shift2 = exponent2 - 52;  // value = mantissa * 2^shift2
    // The decimal exponent is this estimate or one more.
    const int estimate = kTables.estimate[exponent2 + 54];
    const int scale = 16 - estimate;  // value * 10^scale has 17 or 18 digits before the point
    if (scale > 32 || scale < -22)
        return false;

    // value * 10^scale = whole + fraction, where fraction = remainder / denominator, exactly.
    std::uint64_t whole;
    bool aboveHalf, atHalf, exact;
    if (scale >= 0) {
        const uint128 product = static_cast<uint128>(mantissa) * kTables.five[scale];
        const int shift = shift2 + scale;
        if (shift >= 0) {
            // Only a few bits: the result has at most 18 digits.
            const uint128 shifted = product << shift;
            if (shifted >= static_cast<uint128>(kTen17) * 10)
                return false;
            whole = static_cast<std::uint64_t>(shifted);
            aboveHalf = atHalf = false;
            exact = true;
        } else {
            const int right = -shift;
            if (right >= 128)
                return false;
            const uint128 high = product >> right;
            if (high >= static_cast<uint128>(kTen17) * 10)
                return false;
            whole = static_cast<std::uint64_t>(high);
            const uint128 remainder = product - (high << right);
            const uint128 half = static_cast<uint128>(1) << (right - 1);
            aboveHalf = remainder > half;
            atHalf = remainder == half;
            exact = remainder == 0;
        }
    } else {
        if (shift2 < 0)
            return false;
        const uint128 product = static_cast<uint128>(mantissa) << shift2;
        const uint128 denominator = kTables.ten[-scale];
        const uint128 high = product / denominator;
        if (high >= static_cast<uint128>(kTen17) * 10)
            return false;
        whole = static_cast<std::uint64_t>(high);
        const uint128 remainder = product - high * denominator;
        aboveHalf = remainder * 2 > denominator;
        atHalf = remainder * 2 == denominator;
        exact = remainder == 0;
    }
    return roundToSeventeen(whole, aboveHalf, atHalf, exact, estimate, digits, exponent10);
}

// What commonSignificantDigits needs of each binary exponent, in one entry: 5^scale (0 where the
// exponent is not one it does), the bits below the binary point, and the decimal-exponent estimate.
struct CommonStep {
    std::uint64_t five;
    std::int32_t right;
    std::int32_t estimate;
};

struct CommonSteps {
    CommonStep step[181];  // binary exponents -54 .. 126
    constexpr CommonSteps() : step() {
        for (int exponent2 = -54; exponent2 <= 126; ++exponent2) {
            const int estimate = kTables.estimate[exponent2 + 54];
            const int scale = 16 - estimate;
            const int right = 52 - exponent2 - scale;
            CommonStep& entry = step[exponent2 + 54];
            entry.estimate = estimate;
            entry.right = right;
            entry.five = scale >= 0 && scale <= 27 && right >= 1 && right <= 63
                             ? static_cast<std::uint64_t>(kTables.five[scale])
                             : 0;
        }
    }
};

constexpr CommonSteps kCommonSteps;

// significantDigits for the magnitudes met most, about 1e-11 to 1e17, where 5^scale fits in 64 bits
// and the binary point of value * 10^scale falls inside the low word of one 64 x 64-bit product:
// the fraction is then that word's low bits, compared with one half without 128-bit shifts.
inline bool commonSignificantDigits(std::uint64_t mantissa, int exponent2, std::uint64_t& digits,
                                    int& exponent10) {
    const unsigned index = static_cast<unsigned>(exponent2 + 54);
    if (index >= 181)
        return false;
    const CommonStep& step = kCommonSteps.step[index];
    if (step.five == 0)
        return false;
    const uint128 product = static_cast<uint128>(mantissa) * step.five;
    const auto low = static_cast<std::uint64_t>(product);
    const auto high = static_cast<std::uint64_t>(product >> 64);
    // Plain 64-bit shifts: the table keeps `right` in 1 .. 63.
    const int right = step.right;
    const std::uint64_t whole = (high << (64 - right)) | (low >> right);
    const std::uint64_t fraction = low << (64 - right);
    constexpr std::uint64_t kHalf = 1ULL << 63;
    return roundToSeventeen(whole, fraction > kHalf, fraction == kHalf, fraction == 0, step.estimate, digits,
                            exponent10);
}

// The text of digits * 10^(exponent10 - 16), digits in [10^16, 10^17), as "%.17g" lays it out.
inline char* writeSignificant(char* out, std::uint64_t digits, int exponent10) {
    // Every store has a fixed size; bytes beyond the returned end are scratch.
    const DigitText text = digitText(digits);
    const int length = text.length;
    if (exponent10 < -4 || exponent10 >= 17) {
        out[0] = text.first;
        out[1] = '.';
        storeSixteen(out + 2, text.middle, text.last);
        out += length > 1 ? length + 1 : 1;
        *out++ = 'e';
        *out++ = exponent10 < 0 ? '-' : '+';
        int magnitude = exponent10 < 0 ? -exponent10 : exponent10;
        if (magnitude >= 100) {
            *out++ = static_cast<char>('0' + magnitude / 100);
            magnitude %= 100;
        }
        std::memcpy(out, kDigitPairs + 2 * magnitude, 2);
        return out + 2;
    }
    if (exponent10 >= 0) {
        const int integerDigits = exponent10 + 1;
        out[0] = text.first;
        storeSixteen(out + 1, text.middle, text.last);
        if (length <= integerDigits)
            return out + integerDigits;
        // The digits after the point once more, one place further on: the sixteen shifted down by
        // the integer digits among them (at most 15 here, as at least one digit follows the point).
        const uint128 sixteen = (static_cast<uint128>(text.last) << 64) | text.middle;
        const uint128 shifted = sixteen >> (8 * (integerDigits - 1));
        out[integerDigits] = '.';
        storeSixteen(out + integerDigits + 1, static_cast<std::uint64_t>(shifted),
                     static_cast<std::uint64_t>(shifted >> 64));
        return out + length + 1;
    }
    // 0.1 down to 0.0001: "0." and up to three zeros before the digits.
    std::memcpy(out, "0.000", 5);
    out += 1 - exponent10;
    out[0] = text.first;
    storeSixteen(out + 1, text.middle, text.last);
    return out + length;
}

// Everything but zero, whole numbers and the common magnitudes; kept out of line so that the common
// path needs few registers.
__attribute__((noinline)) char* formatOther(char* out, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((1ULL << 52) - 1);
    if (biased == 0x7FF) {
        if (fraction != 0)
            return copyText(out, negative ? "-nan" : "nan");
        return copyText(out, negative ? "-inf" : "inf");
    }
    std::uint64_t digits;
    int exponent10;
    if (biased == 0 || !significantDigits(fraction | (1ULL << 52), biased - 1023, digits, exponent10))
        return std::to_chars(out, out + kMaxLength, value, std::chars_format::general, 17).ptr;
    if (negative)
        *out++ = '-';
    return writeSignificant(out, digits, exponent10);
}

#endif  // MBXML_FAST_NUMBERS

}  // namespace

#if MBXML_FAST_NUMBERS

char* format(char* out, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint64_t magnitude = bits & ~(1ULL << 63);
    *out = '-';
    out += bits >> 63;
    if (magnitude == 0) {
        *out = '0';
        return out + 1;
    }
    const int exponent2 = static_cast<int>(magnitude >> 52) - 1023;
    const std::uint64_t mantissa = (magnitude & ((1ULL << 52) - 1)) | (1ULL << 52);
    // Whole numbers below 2^53 are common in transforms and need no rounding.
    if (exponent2 >= 0 && exponent2 <= 52 && (mantissa & ((1ULL << (52 - exponent2)) - 1)) == 0) {
        const std::uint64_t integer = mantissa >> (52 - exponent2);
        if (integer < 10) {
            *out = static_cast<char>('0' + integer);
            return out + 1;
        }
        return std::to_chars(out, out + 24, integer).ptr;
    }
    std::uint64_t digits;
    int exponent10;
    if (commonSignificantDigits(mantissa, exponent2, digits, exponent10))
        return writeSignificant(out, digits, exponent10);
    return formatOther(out - (bits >> 63), value);
}

#else

char* format(char* out, double value) {
    // The standard conversion's texts for these differ between libraries ("-nan(ind)").
    if (std::isnan(value))
        return copyText(out, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value))
        return copyText(out, value < 0 ? "-inf" : "inf");
    return std::to_chars(out, out + kMaxLength, value, std::chars_format::general, 17).ptr;
}

#endif  // MBXML_FAST_NUMBERS

}  // namespace xmlnumber
