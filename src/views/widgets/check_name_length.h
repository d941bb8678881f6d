#pragma once
// CheckNameLengthScript: truncates a name input field's text to a weighted length limit.
//
// Check() (bound to an event on the template) sets the field's text, through the field's own setter,
// to GetSplitName(m_SplitType): the longest start of the text whose weight stays within
// CHARACTER_LIMIT, looking at no more than CHARACTER_LIMIT + 1 UTF-16 code units. Each code unit
// weighs 1 or 2 by the mode's rule; an unknown mode gives the empty text. With the default limit 16 a
// name holds 16 ASCII letters or 8 CJK characters.
//
// A character outside the basic plane is two code units (a surrogate pair); it is kept or dropped
// whole, never cut in half, since half a pair is no text at all. Main thread only.

#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/input_field.h"

namespace hollin::views::widgets {

enum class SplitType : std::int32_t { ASCII = 1, GB = 2, Unicode = 3, UTF8 = 4 };

class CheckNameLengthScript : public engine::Component {
  public:
    std::string TypeName() const override { return "CheckNameLengthScript"; }

    engine::Ref<engine::ui::InputField> input;
    std::int32_t CHARACTER_LIMIT = 16;
    SplitType m_SplitType = SplitType::ASCII;

    void Check();
    /// The field's text cut to the limit by the rule of `checkType`.
    std::string GetSplitName(SplitType checkType) const;
    /// `text` cut to `limit` by the rule of `checkType` (GetSplitName on any text).
    static std::string SplitName(const std::string& text, std::int32_t limit, SplitType checkType);

    // The weight of one UTF-16 code unit under each rule.
    /// 2 for what 7-bit ASCII writes as "?" (every non-ASCII unit, and "?" itself), else 1.
    static int SplitNameByASCII(char16_t unit);
    /// 1 when the platform's default encoding writes the unit as one byte, else 2. The default text
    /// encoding here is UTF-8, so this is the UTF-8 rule.
    static int SplitNameByGB(char16_t unit);
    /// 2 for units of 0x100 and above, else 1.
    static int SplitNameByUnicode(char16_t unit);
    /// 1 when the unit's UTF-8 form is one byte, else 2.
    static int SplitNameByUTF8(char16_t unit);
};

}  // namespace hollin::views::widgets
