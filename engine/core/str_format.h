// Typed formatting behind str::getFormatted: printf conversions and one-digit positional markers
// ("%1%" ... "%9%"), each argument converted by its own type, so a wrong conversion letter never
// reads a wrong-sized value. Included by core/str.h.
#pragma once
#include "core/str.h"

#include <cstdint>
#include <type_traits>

namespace CV50 {

class qnStrFormat {
public:
    // Conversion kinds.
    enum EKind : int32_t { kText = 0, kChar = 1, kInteger = 2, kFloating = 3, kLongFloating = 4 };

    // The state of one formatting pass.
    struct TFormatInfo {
        int32_t mPos = 0;       // where the next literal run starts; a conversion's "%" once found
        int32_t mEnd = -1;      // last character of the current conversion
        int32_t mArgIndex = -1; // argument of the current conversion (1 is the first)
        int32_t mNextArg = 1;   // argument the next non-positional conversion takes
        str mSpec;              // the conversion from "%" to its letter
        str mOut;               // the output so far
        int32_t mKind = kText;
    };

    // Finds the next conversion at or after character `from`; false when there is none.
    static bool FindFormat(TFormatInfo* info, str const& fmt, int from);
    // Appends the literal text up to the next conversion; true when one is ready for its argument.
    // Without a further conversion it appends the rest of the format and returns false.
    static bool ProcessFormat(TFormatInfo* info, str const& fmt);

    // The text of one argument under the current conversion.
    template <class T>
    static str HandleType(TFormatInfo& info, T const& value);

    // "[%x]" of an address, or "[null]".
    static str ConvertParamToStr(void const* pointer);
    template <class T>
    static str ConvertParamToStr(T* pointer)
    {
        return ConvertParamToStr(reinterpret_cast<void const*>(reinterpret_cast<uintptr_t>(pointer)));
    }
    // The number at the start of a text.
    static long double ConvertParamToLongDouble(char const* text);

    // Converts the argument with number `index` (1-based; any other number takes the first).
    template <class... Args>
    static str HandleArg(TFormatInfo& info, int index, Args const&... args)
    {
        if (index < 1 || index > static_cast<int>(sizeof...(Args)))
            index = 1;
        str out;
        int i = 0;
        ((++i == index ? (void)(out = HandleType(info, args)) : (void)0), ...);
        return out;
    }

private:
    // Per-kind workers shared by every argument type.
    static str FormatChar(long long codePoint);
    static str FormatInteger(TFormatInfo const& info, long long value);
    static str FormatFloating(TFormatInfo const& info, long double value);
    static str FormatText(TFormatInfo const& info, char const* text);
    static str SignedText(long long value);
    static str UnsignedText(unsigned long long value);
    static str FloatText(long double value);
    static long long FloatToInteger(long double value);
    static long long CodePointFromFloat(long double value);
    static char const* TextOrEmpty(char const* text) { return text ? text : ""; }
};

template <class T>
str qnStrFormat::HandleType(TFormatInfo& info, T const& value)
{
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, str>) {
        switch (info.mKind) {
        case kChar:
            return FormatChar(value[0]);
        case kInteger:
            return FormatInteger(info, value.to_int());
        case kFloating:
        case kLongFloating:
            return FormatFloating(info, value.to_float());
        default:
            return FormatText(info, value.get_utf8());
        }
    } else if constexpr (std::is_same_v<D, char const*> || std::is_same_v<D, char*>) {
        char const* text = TextOrEmpty(value);
        switch (info.mKind) {
        case kChar:
            return FormatChar(qn_utf8::to_utf32(text));
        case kInteger:
            return FormatInteger(info, str(text).to_int());
        case kFloating:
        case kLongFloating:
            return FormatFloating(info, ConvertParamToLongDouble(text));
        default:
            return FormatText(info, text);
        }
    } else if constexpr (std::is_enum_v<D>) {
        return HandleType(info, static_cast<std::underlying_type_t<D>>(value));
    } else if constexpr (std::is_integral_v<D>) {
        switch (info.mKind) {
        case kChar:
            return FormatChar(static_cast<long long>(value));
        case kInteger:
            return FormatInteger(info, static_cast<long long>(value));
        case kFloating:
        case kLongFloating:
            return FormatFloating(info, static_cast<long double>(value));
        default:
            if constexpr (std::is_signed_v<D>)
                return FormatText(info, SignedText(value).get_utf8());
            else
                return FormatText(info, UnsignedText(value).get_utf8());
        }
    } else if constexpr (std::is_floating_point_v<D>) {
        switch (info.mKind) {
        case kChar:
            return FormatChar(CodePointFromFloat(value));
        case kInteger:
            return FormatInteger(info, FloatToInteger(value));
        case kFloating:
        case kLongFloating:
            return FormatFloating(info, value);
        default:
            return FormatText(info, FloatText(value).get_utf8());
        }
    } else if constexpr (std::is_pointer_v<D> || std::is_null_pointer_v<D>) {
        uintptr_t address = 0;
        if constexpr (std::is_pointer_v<D>)
            address = reinterpret_cast<uintptr_t>(value);
        switch (info.mKind) {
        case kChar:
            return str("#");
        case kInteger:
            return FormatInteger(info, static_cast<long long>(address));
        case kFloating:
        case kLongFloating:
            return FormatFloating(info, static_cast<long double>(address));
        default:
            return FormatText(info, ConvertParamToStr(reinterpret_cast<void const*>(address)).get_utf8());
        }
    } else {
        static_assert(sizeof(D) == 0, "getFormatted: unsupported argument type");
    }
}

template <class A, class... Rest>
str str::getFormatted(str const& fmt, A const& first, Rest const&... rest)
{
    static_assert(sizeof...(Rest) <= 11, "getFormatted takes at most 12 arguments");
    qnStrFormat::TFormatInfo info;
    while (qnStrFormat::ProcessFormat(&info, fmt))
        info.mOut += qnStrFormat::HandleArg(info, info.mArgIndex, first, rest...);
    return info.mOut;
}

template <class... Args>
str& str::format(str const& fmt, Args const&... args)
{
    return *this = getFormatted(fmt, args...);
}

} // namespace CV50
