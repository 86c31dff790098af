// A library of our own for the tests of calls by name: each function shows in
// its result which arguments arrived, and in which order.

#include <cstdint>

extern "C" {

__attribute__((visibility("default"))) int32_t qv_none() { return 42; }

// Wraps around as the machine's addition does, so extreme arguments show too.
__attribute__((visibility("default"))) int32_t qv_add(int32_t a, int32_t b)
{
    return int32_t(uint32_t(a) + uint32_t(b));
}

__attribute__((visibility("default"))) int32_t qv_order(int32_t a, int32_t b, int32_t c)
{
    return a * 100 + b * 10 + c;
}

__attribute__((visibility("default"))) int32_t qv_minus_one() { return -1; }

// Turns the text to capitals in place; its length.
__attribute__((visibility("default"))) int32_t qv_upper(char* text)
{
    int32_t length = 0;
    for (; text[length] != '\0'; ++length)
        if (text[length] >= 'a' && text[length] <= 'z')
            text[length] = char(text[length] - 'a' + 'A');
    return length;
}

// Argument i (from 1) counts i times, so a lost or moved argument shows.
__attribute__((visibility("default"))) int32_t
qv_weigh29(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8, int32_t a9,
           int32_t a10, int32_t a11, int32_t a12, int32_t a13, int32_t a14, int32_t a15, int32_t a16, int32_t a17,
           int32_t a18, int32_t a19, int32_t a20, int32_t a21, int32_t a22, int32_t a23, int32_t a24, int32_t a25,
           int32_t a26, int32_t a27, int32_t a28, int32_t a29)
{
    const int32_t values[] = {a1,  a2,  a3,  a4,  a5,  a6,  a7,  a8,  a9,  a10, a11, a12, a13, a14, a15,
                              a16, a17, a18, a19, a20, a21, a22, a23, a24, a25, a26, a27, a28, a29};
    int32_t sum = 0;
    for (int32_t i = 0; i < 29; ++i)
        sum += (i + 1) * values[i];
    return sum;
}
}
