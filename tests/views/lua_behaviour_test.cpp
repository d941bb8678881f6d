// What the view component keeps and lets go of: one handle per widget, released when it is replaced or
// when the view goes, even while the widgets stay.

#include "views/lua_behaviour.h"
#include "engine/audio/audio_source.h"
#include "ui_host_fixture.h"

namespace hollin::views::testing {
namespace {

using engine::Ref;
using engine::ui::Button;
using engine::ui::InputField;

class LuaBehaviourTest : public UiHostTest {
  protected:
    void SetUp() override {
        UiHostTest::SetUp();
        auto canvas = MakeCanvas("Canvas");
        button_ = MakeImage("Btn", canvas->transform(), {0, 0, 50, 50})->gameObject()->AddComponent<Button>();
        input_ = MakeImage("Input", canvas->transform(), {0, 60, 50, 50})
                     ->gameObject()
                     ->AddComponent<InputField>();
        view_ = engine::SceneObject::Create("View")->AddComponent<LuaBehaviour>();
    }
    Ref<Button> button_;
    Ref<InputField> input_;
    Ref<LuaBehaviour> view_;
};

TEST_F(LuaBehaviourTest, ARegistrationReplacesTheHandleOfItsWidget) {
    auto audio = button_->gameObject()->AddComponent<engine::AudioSource>();
    view_->AddButtonClick(button_, Recorder("first"));
    EXPECT_FALSE(audio->playOnAwake) << "the click sound does not also play on enable";
    auto first = view_->HandleOf(*button_);
    view_->AddButtonClick(button_, Recorder("second"));
    EXPECT_FALSE(*first) << "the replaced handle is released";
    EXPECT_EQ(view_->HandleCount(), 1u);
    EXPECT_EQ(button_->onClick.ListenerCount(), 1u);
    button_->Press();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"button sound(Btn,Btn)", "second(Btn)"}));

    // The two events of an input field share its one handle: the second registration releases the
    // first's, whose listener, still attached, then calls nothing.
    view_->InputAddValueListen(input_, Recorder("value"));
    view_->InputAddFinishListen(input_, Recorder("end"));
    input_->SetText("typed");
    input_->ActivateInputField();
    input_->DeactivateInputField();
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"end(Input,typed)"});
}

TEST_F(LuaBehaviourTest, AViewDestroyedAloneReleasesItsHandles) {
    view_->AddButtonClick(button_, Recorder("click"));
    view_->InputAddValueListen(input_, Recorder("value"));
    auto click = view_->HandleOf(*button_);
    auto value = view_->HandleOf(*input_);
    engine::DestroyImmediate(Ref<engine::Object>(view_));  // the component alone; its widgets stay
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"view destroyed(nil)"}) << "no SetSelf: nil";
    EXPECT_FALSE(*click);
    EXPECT_FALSE(*value);
    EXPECT_EQ(view_->HandleCount(), 0u);
    button_->Press();
    input_->SetText("x");
    for (const std::string& call : TakeCalls())
        EXPECT_TRUE(call.rfind("click(", 0) != 0 && call.rfind("value(", 0) != 0) << call;
}

}  // namespace
}  // namespace hollin::views::testing
