// WholeDecimal: the one reading of a number written as text that every reader of data and of
// the player's input shares. A text is a number only when all of it is one decimal number (a
// sign, digits, a fraction and an exponent), with blanks allowed around it: "1O", "l00", "0x1F",
// "1,5", "1.5f", "10px", "inf" and "NaN" are no numbers, where atoi or strtod would have taken
// a part of them (or a hexadecimal or infinite value) silently. Lists are split into their words
// by their readers before each word is read.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace CV50 {

// The blanks allowed around a number.
inline constexpr std::string_view kNumberBlanks = " \t\r\n";

// The value of the whole text as a decimal number, or nothing; the decimal point is a point
// whatever the C locale. A number beyond double's range reads as an infinity, for the caller's
// range to refuse, and one too small for it as 0.
std::optional<double> WholeDecimal(std::string_view text);

// WholeDecimal cut toward zero into an int: nothing as well for a text that is no number or
// whose value lies beyond the int range.
std::optional<int> WholeInt(std::string_view text);

// A text as an error line quotes it: "\"12abc\"", cut short ("...") after 64 bytes, at the start
// of a UTF-8 character.
std::string QuotedText(std::string_view text);
// What an error line says of a text that is no number, after where it stands: "is \"12abc\", no
// number; the value is refused".
std::string NoNumberFault(std::string_view text);

// A value of a store of texts (the settings, the game states) read as WholeDecimal reads it: an
// empty text is absent (nothing, silently); one that is no number is nothing as well, and one
// "ERROR: <where> is \"12abc\", no number; the value is refused" line, named once while that text
// stands for where in named (each store keeps its own), however often it is read.
std::optional<double> StoredNumber(std::string_view text, const std::string& where,
                                   std::map<std::string, std::string>& named);

} // namespace CV50
