#pragma once
// The interpreter's case folding of script bytes, through which keywords and
// options are compared.

namespace script {

// Upper-cases "a" to "z" and the four code page 1252 letters whose capitals lie
// below 160 (š, œ, ž, ÿ); every other byte, accented letters from 224 on
// included, stays as it is.
constexpr char FoldCase(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    if (value >= 'a' && value <= 'z')
        return static_cast<char>(value - ('a' - 'A'));
    switch (value) {
    case 154:
    case 156:
    case 158:
        return static_cast<char>(value - 16);
    case 255:
        return static_cast<char>(159);
    }
    return byte;
}

} // namespace script
