#pragma once
// Input fields: editable single- or multi-line text, typed through injected key and text events.
//
// Selecting the field (pressing it) starts editing; deselecting it, or Return in a single-line field,
// ends editing and fires onEndEdit with the text. While editing, typed characters go in at the caret
// and the keys backspace, delete, left, right, home and end edit and move it; escape puts back the
// text editing began with and ends editing. Every change of text fires onValueChanged.
//
// A typed character passes, in this order: the validation callback if one is set (it returns the
// character to insert, or 0 to refuse it), otherwise the content type's own rule (integers, decimals,
// letters and digits, names, e-mail addresses, PINs); then the character limit, counted in UTF-16
// code units as scripts count string length (0 means none). Setting the text in code passes the
// content type's rule and the limit too, and changes nothing when the result is the text already
// there. Passwords and PINs show as asterisks. Main thread only.

#include <functional>
#include <string>

#include "engine/scene/field_list.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace hollin::engine::ui {

enum class ContentType {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
    Custom = 9
};
enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

class InputField : public Selectable, public IKeyHandler, public ITextHandler {
  public:
    std::string TypeName() const override { return "InputField"; }

    /// Longest text kept, in bytes, whatever the character limit.
    static constexpr size_t kMaxTextBytes = 64 * 1024;

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;

    UiEvent<const std::string&> onValueChanged{"onValueChanged"};
    UiEvent<const std::string&> onEndEdit{"onEndEdit"};
    /// (text so far, caret index in characters, typed character) -> the character to insert, or 0.
    std::function<char32_t(const std::string&, int, char32_t)> onValidateInput;

    const std::string& text() const { return text_; }
    void SetText(const std::string& t) { SetTextImpl(t, true); }
    void SetTextWithoutNotify(const std::string& t) { SetTextImpl(t, false); }
    bool isFocused() const { return focused_; }
    /// The caret, in characters from the start.
    int caretPosition() const { return caret_; }
    void SetCaretPosition(int p);
    void ActivateInputField();
    void DeactivateInputField();

    void OnSelect() override;
    void OnDeselect() override;
    void OnKey(const KeyEventData& e) override;
    void OnText(const TextEventData& e) override;

    /// The content type's rule for one character (0 refuses it).
    static char32_t ValidateForType(ContentType type, const std::u32string& text, size_t pos, char32_t ch);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyed() override;

  private:
    friend struct engine::ComponentFields<InputField>;  // its list names the private members
    void SetTextImpl(const std::string& t, bool notify);
    /// Inserts one typed character; true when it went in.
    bool Insert(char32_t ch);
    void Changed();
    void UpdateLabel();

    std::string text_;
    bool focused_ = false;
    int caret_ = 0;
    std::string text_at_activation_;
};

/// The length of a text in UTF-16 code units.
size_t Utf16Length(const std::u32string& s);

}  // namespace hollin::engine::ui
