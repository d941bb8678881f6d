#include "views/widgets/check_name_length.h"

#include <array>

#include "engine/base/utf8.h"

namespace hollin::views::widgets {

int CheckNameLengthScript::SplitNameByASCII(char16_t unit) {
    return unit < 0x80 && unit != u'?' ? 1 : 2;
}

int CheckNameLengthScript::SplitNameByGB(char16_t unit) {
    return SplitNameByUTF8(unit);
}

int CheckNameLengthScript::SplitNameByUnicode(char16_t unit) {
    return unit >= 0x100 ? 2 : 1;
}

int CheckNameLengthScript::SplitNameByUTF8(char16_t unit) {
    return unit < 0x80 ? 1 : 2;
}

std::string CheckNameLengthScript::SplitName(const std::string& text, std::int32_t limit,
                                             SplitType checkType) {
    int (*weigh)(char16_t) = nullptr;
    switch (checkType) {
        case SplitType::ASCII:
            weigh = SplitNameByASCII;
            break;
        case SplitType::GB:
            weigh = SplitNameByGB;
            break;
        case SplitType::Unicode:
            weigh = SplitNameByUnicode;
            break;
        case SplitType::UTF8:
            weigh = SplitNameByUTF8;
            break;
    }
    if (!weigh || limit < 0) return {};
    const auto looked_at = static_cast<std::int64_t>(limit) + 1;  // code units examined at most
    std::int64_t units = 0, weight = 0;
    std::u32string kept;
    for (const char32_t c : engine::utf8::Decode(text)) {
        std::array<char16_t, 2> pair{};
        size_t n = 1;
        if (c >= 0x10000) {
            pair = {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                    static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
            n = 2;
        } else {
            pair[0] = static_cast<char16_t>(c);
        }
        if (units + static_cast<std::int64_t>(n) > looked_at) break;
        for (size_t k = 0; k < n; ++k) weight += weigh(pair[k]);
        if (weight > limit) break;
        units += static_cast<std::int64_t>(n);
        kept.push_back(c);
    }
    return engine::utf8::Encode(kept);
}

std::string CheckNameLengthScript::GetSplitName(SplitType checkType) const {
    return SplitName(input ? input->text() : std::string(), CHARACTER_LIMIT, checkType);
}

void CheckNameLengthScript::Check() {
    if (input) input->SetText(GetSplitName(m_SplitType));
}

}  // namespace hollin::views::widgets
