#include "NumberText.h"

#include <charconv>
#include <cstdint>
#include <cstring>

// Descriptions are mostly numbers, and the general fixed-precision conversion of the standard library
// is slow for them. The common magnitudes are done here exactly in 128-bit integers: the 17 leading
// digits of the double's exact value, rounded to nearest with ties to even as "%.17g" does. Every
// other value goes through std::to_chars, which gives the same text more slowly.
namespace xmlnumber {
namespace {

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

// The 17 digits of a value in [10^16, 10^17) at `out`; returns how many remain without the
// trailing zeros (at least 1).
inline int writeDigits(char* out, std::uint64_t value) {
    const std::uint64_t rest = value % kTen16;
    out[0] = static_cast<char>('0' + value / kTen16);
    const std::uint64_t high = eightDigitValues(static_cast<std::uint32_t>(rest / 100000000));
    const std::uint64_t low = eightDigitValues(static_cast<std::uint32_t>(rest % 100000000));
    const std::uint64_t highText = high + kZeros;
    const std::uint64_t lowText = low + kZeros;
    std::memcpy(out + 1, &highText, 8);
    std::memcpy(out + 9, &lowText, 8);
    if (low != 0)
        return 17 - trailingZeroDigits(low);
    if (high != 0)
        return 9 - trailingZeroDigits(high);
    return 1;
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
    if (whole < kTen16)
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
        roundUp = aboveHalf | (atHalf & ((whole & 1) != 0));
    }
    whole += roundUp ? 1 : 0;
    if (whole == kTen17) {
        whole = kTen16;
        ++exponent10;
    }
    digits = whole;
    return true;
}

// significantDigits for the magnitudes met most, about 1e-11 to 1e17, where 5^scale fits in 64 bits
// and the binary point of value * 10^scale falls inside the low word of one 64 x 64-bit product:
// the fraction is then that word's low bits, compared with one half without 128-bit shifts.
inline bool commonSignificantDigits(std::uint64_t mantissa, int exponent2, std::uint64_t& digits,
                                    int& exponent10) {
    const unsigned index = static_cast<unsigned>(exponent2 + 54);
    if (index >= 181)
        return false;
    const int estimate = kTables.estimate[index];
    const int scale = 16 - estimate;
    const int right = 52 - exponent2 - scale;  // bits below the binary point of the product
    if (scale < 0 || scale > 27 || right < 1 || right > 63)
        return false;
    const uint128 product = static_cast<uint128>(mantissa) * static_cast<std::uint64_t>(kTables.five[scale]);
    std::uint64_t whole = static_cast<std::uint64_t>(product >> right);
    const std::uint64_t fraction = static_cast<std::uint64_t>(product) << (64 - right);
    // value * 10^scale lies in [10^16, 2 * 10^17) by the choice of the estimate.
    if (whole < kTen16 || whole >= 2 * kTen17)
        return false;
    constexpr std::uint64_t kHalf = 1ULL << 63;
    exponent10 = estimate;
    bool roundUp;
    if (whole >= kTen17) {
        const unsigned last = static_cast<unsigned>(whole % 10);
        whole /= 10;
        ++exponent10;
        roundUp = last > 5 || (last == 5 && (fraction != 0 || (whole & 1) != 0));
    } else {
        roundUp = fraction > kHalf || (fraction == kHalf && (whole & 1) != 0);
    }
    whole += roundUp ? 1 : 0;
    if (whole == kTen17) {
        whole = kTen16;
        ++exponent10;
    }
    digits = whole;
    return true;
}

char* copyText(char* out, const char* text) {
    const std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}

}  // namespace

char* format(char* out, double value) {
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
    const int exponent2 = biased - 1023;
    const std::uint64_t mantissa = fraction | (1ULL << 52);
    // Whole numbers below 2^53, 0 and -0 included, are common in transforms and need no rounding.
    const bool zero = biased == 0 && fraction == 0;
    if (zero || (exponent2 >= 0 && exponent2 <= 52 && (fraction & ((1ULL << (52 - exponent2)) - 1)) == 0)) {
        if (negative)
            *out++ = '-';
        const std::uint64_t integer = zero ? 0 : mantissa >> (52 - exponent2);
        return std::to_chars(out, out + 24, integer).ptr;
    }
    std::uint64_t whole;
    int exponent10;
    if (biased == 0 || (!commonSignificantDigits(mantissa, exponent2, whole, exponent10) &&
                        !significantDigits(mantissa, exponent2, whole, exponent10)))
        return std::to_chars(out, out + kMaxLength, value, std::chars_format::general, 17).ptr;

    if (negative)
        *out++ = '-';
    // Padded, so that every copy below has a fixed size; the end pointer counts what is kept.
    char digits[40] = {};
    const int length = writeDigits(digits, whole);

    if (exponent10 < -4 || exponent10 >= 17) {
        out[0] = digits[0];
        out[1] = '.';
        std::memcpy(out + 2, digits + 1, 16);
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
        std::memcpy(out, digits, 17);
        out += integerDigits;
        if (length > integerDigits) {
            out[0] = '.';
            std::memcpy(out + 1, digits + integerDigits, 16);
            out += 1 + length - integerDigits;
        }
        return out;
    }
    // 0.1 down to 0.0001: "0." and up to three zeros before the digits.
    std::memcpy(out, "0.000", 5);
    out += 1 - exponent10;
    std::memcpy(out, digits, 17);
    return out + length;
}

}  // namespace xmlnumber
