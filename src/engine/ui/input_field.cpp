/*
 * Edits a string held as UTF-8, with a caret that counts code points; each edit decodes the text,
 * changes it and encodes it back. Typed characters go from OnText to Insert, editing keys go
 * through OnKey, and both are ignored while the field is not focused. An edit stores text and
 * caret first, then refreshes the label, then tells the listeners. Text set in code goes through
 * SetTextImpl, which filters it character by character. Activation saves the text for escape to
 * restore, and deactivation, also reached by deselecting or disabling, fires the end event.
 */
#include "engine/ui/input_field.h"

#include <algorithm>

#include "engine/base/utf8.h"
#include "engine/ui/event_system.h"

namespace hollin::engine::ui {

namespace {
bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
/// Letters for names: ASCII letters and every character beyond ASCII that is not a space or symbol
/// of the Latin-1 block.
bool IsLetter(char32_t c) {
    return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}
// Characters from 0x10000 up take a surrogate pair in UTF-16, so one of them uses up two of
// `characterLimit`.
size_t Units(char32_t c) {
    return c >= 0x10000 ? 2 : 1;
}
}  // namespace

size_t Utf16Length(const std::u32string& s) {
    size_t n = 0;
    for (char32_t c : s) n += Units(c);
    return n;
}

// Judges `ch` as if it were about to go in at `pos`. The result may differ from `ch`, since names
// change case, so callers must insert what is returned.
char32_t InputField::ValidateForType(ContentType type, const std::u32string& text, size_t pos, char32_t ch) {
    // Neighbours are 0 at the ends of the text, which matches none of the characters compared
    // below.
    const char32_t before = pos > 0 && pos <= text.size() ? text[pos - 1] : 0;
    const char32_t after = pos < text.size() ? text[pos] : 0;
    switch (type) {
        case ContentType::IntegerNumber:
        case ContentType::DecimalNumber:
        case ContentType::Pin: {
            // Nothing goes before a leading minus.
            if (pos == 0 && !text.empty() && text[0] == '-') return 0;
            if (IsDigit(ch)) return ch;
            if (ch == '-' && pos == 0 && type != ContentType::Pin) return ch;
            // One point is allowed, at any place. Since characters are judged singly, unfinished
            // numbers such as "-" or "." pass, and whoever parses the text must expect them.
            if (ch == '.' && type == ContentType::DecimalNumber && text.find(U'.') == std::u32string::npos)
                return ch;
            return 0;
        }
        case ContentType::Alphanumeric:
            return IsAsciiLetter(ch) || IsDigit(ch) ? ch : 0;
        case ContentType::Name:
            if (IsLetter(ch)) {
                // Words begin with a capital and go on in small letters.
                const bool word_start = pos == 0 || before == ' ';
                // "mARY ann" becomes "Mary Ann". After an apostrophe the case is left as typed, so
                // "O'Brien" keeps its B. Letters beyond ASCII are not converted.
                if (word_start && ch >= 'a' && ch <= 'z') return ch - 'a' + 'A';
                if (!word_start && before != '\'' && ch >= 'A' && ch <= 'Z') return ch - 'A' + 'a';
                return ch;
            }
            if (ch == '\'' && before != ' ' && before != '\'' && after != '\'' &&
                text.find(U'\'') == std::u32string::npos)
                return ch;
            // Spaces stay single and off the front, but one at the end is accepted, as the next
            // word has yet to be typed.
            if (ch == ' ' && pos != 0 && before != ' ' && before != '\'' && after != ' ' && after != '\'')
                return ch;
            return 0;
        case ContentType::EmailAddress: {
            if (IsAsciiLetter(ch) || IsDigit(ch)) return ch;
            if (ch == '@') return text.find(U'@') == std::u32string::npos ? ch : 0;
            static const std::u32string kSymbols = U"!#$%&'*+-/=?^_`{|}~";
            if (kSymbols.find(ch) != std::u32string::npos) return ch;
            // A dot may not come first or stand next to another dot.
            if (ch == '.') return pos > 0 && before != '.' && after != '.' ? ch : 0;
            return 0;
        }
        default:
            return ch;
    }
}

void InputField::SetTextImpl(const std::string& t, bool notify) {
    std::u32string in = utf8::Decode(t.size() > kMaxTextBytes ? t.substr(0, kMaxTextBytes) : t);
    std::u32string kept;
    for (char32_t ch : in) {
        if (lineType == LineType::SingleLine && (ch == '\n' || ch == '\r')) continue;
        // Each character is tested against what has been kept so far, as though typed at the end:
        // "1-2a" in an integer field gives "12". The validation callback is not asked here.
        const char32_t c =
            contentType == ContentType::Standard ? ch : ValidateForType(contentType, kept, kept.size(), ch);
        if (c == 0) continue;
        // Refused characters are skipped, but the first one over the limit ends the loop, so the
        // result has no gap where a wide character did not fit.
        if (characterLimit > 0 && Utf16Length(kept) + Units(c) > static_cast<size_t>(characterLimit)) break;
        kept.push_back(c);
    }
    std::string out = utf8::Encode(kept);
    // Returning on equal text also ends the recursion when a change listener sets the text it was
    // just given.
    if (out == text_) return;
    text_ = std::move(out);
    caret_ = std::min(caret_, static_cast<int>(kept.size()));
    UpdateLabel();
    if (notify) onValueChanged.Invoke(this, text_);
}

void InputField::SetCaretPosition(int p) {
    caret_ = std::clamp(p, 0, static_cast<int>(utf8::CodePointCount(text_)));
}

void InputField::ActivateInputField() {
    // The focus test keeps a second activation from overwriting the text that escape restores.
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    text_at_activation_ = text_;
    caret_ = static_cast<int>(utf8::CodePointCount(text_));
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates or deselects the field again hits
    // the test above and the event fires once.
    focused_ = false;
    onEndEdit.Invoke(this, text_);
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
    Selectable::OnDeselect();
}

bool InputField::Insert(char32_t ch) {
    std::u32string cur = utf8::Decode(text_);
    const size_t pos = static_cast<size_t>(std::clamp(caret_, 0, static_cast<int>(cur.size())));
    char32_t c = ch;
    // A callback replaces the content type's rule, whatever the type; the limits below apply to
    // the character it returns.
    if (onValidateInput) {
        c = onValidateInput(text_, static_cast<int>(pos), ch);
    } else if (contentType != ContentType::Standard && contentType != ContentType::Autocorrected &&
               contentType != ContentType::Password && contentType != ContentType::Custom) {
        c = ValidateForType(contentType, cur, pos, ch);
    }
    if (c == 0) return false;
    if (characterLimit > 0 && Utf16Length(cur) + Units(c) > static_cast<size_t>(characterLimit)) return false;
    // Four bytes is the longest UTF-8 form of a character, so this test holds without encoding
    // first.
    if (text_.size() + 4 > kMaxTextBytes) return false;
    cur.insert(cur.begin() + static_cast<std::ptrdiff_t>(pos), c);
    text_ = utf8::Encode(cur);
    caret_ = static_cast<int>(pos) + 1;
    Changed();
    return true;
}

void InputField::Changed() {
    UpdateLabel();
    onValueChanged.Invoke(this, text_);
}

void InputField::OnText(const TextEventData& e) {
    if (!focused_ || readOnly) return;
    for (char32_t ch : utf8::Decode(e.text)) {
        if (!focused_) return;  // a listener may end editing
        // Where newlines are not kept, a break ends editing and the focus test drops the rest:
        // "ab\ncd" leaves "ab".
        if (ch == '\n' || ch == '\r') {
            if (lineType == LineType::MultiLineNewline)
                Insert('\n');
            else
                DeactivateInputField();
            continue;
        }
        if (ch < 0x20 || ch == 0x7F) continue;  // control characters are keys, not text
        Insert(ch);
    }
}

void InputField::OnKey(const KeyEventData& e) {
    if (!focused_ || !e.down) return;
    std::u32string cur = utf8::Decode(text_);
    const int len = static_cast<int>(cur.size());
    // The erasing branches index with the caret, so it must lie within 0..len.
    caret_ = std::clamp(caret_, 0, len);
    // In a read-only field backspace and delete match no branch, while the caret keys still work.
    if (e.key == "backspace" && !readOnly) {
        if (caret_ > 0) {
            cur.erase(static_cast<size_t>(caret_ - 1), 1);
            --caret_;
            text_ = utf8::Encode(cur);
            Changed();
        }
    } else if (e.key == "delete" && !readOnly) {
        if (caret_ < len) {
            cur.erase(static_cast<size_t>(caret_), 1);
            text_ = utf8::Encode(cur);
            Changed();
        }
    } else if (e.key == "left") {
        caret_ = std::max(0, caret_ - 1);
    } else if (e.key == "right") {
        caret_ = std::min(len, caret_ + 1);
    } else if (e.key == "home") {
        caret_ = 0;
    } else if (e.key == "end") {
        caret_ = len;
    } else if (e.key == "return" || e.key == "enter") {
        if (lineType == LineType::MultiLineNewline)
            Insert('\n');
        else
            DeactivateInputField();
    } else if (e.key == "escape") {
        // Restoring counts as a change, so listeners hear of the old text before the end event. If
        // nothing was edited, only the end event fires.
        if (text_ != text_at_activation_) {
            text_ = text_at_activation_;
            Changed();
        }
        DeactivateInputField();
    }
}

void InputField::UpdateLabel() {
    if (textComponent) {
        // One asterisk per code point, not per byte, so the caret index fits the masked label too.
        if (contentType == ContentType::Password || contentType == ContentType::Pin)
            textComponent->text = std::string(utf8::CodePointCount(text_), '*');
        else
            textComponent->text = text_;
    }
    // Hidden through the alpha multiplier, which leaves the placeholder's own colour and enabled
    // state alone.
    if (placeholder) placeholder->SetRenderAlpha(text_.empty() ? 1.0f : 0.0f);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    // The label and placeholder are public references that may have been assigned since the last
    // change of text, so they are brought into line here.
    UpdateLabel();
}

void InputField::OnDestroyed() {
    // Callbacks can hold captured objects; dropping them lets those go.
    onValueChanged.RemoveAllListeners();
    onEndEdit.RemoveAllListeners();
    onValidateInput = nullptr;
    Selectable::OnDestroyed();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace hollin::engine::ui
