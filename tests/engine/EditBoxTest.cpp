// The one-line edit box: its length limit in characters, editing and the delegate, placeholder.
#include "engine/EditBox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiTestSupport.h"

using eng::EditBox;
using eng::Size;
using eng::Vec2;
using ::testing::InSequence;
using ::testing::StrictMock;

namespace {

// Drives a one-line edit box inside a running scene and checks the text it keeps, shows and
// reports. Taps sent through the scene begin and end editing; text then goes in through the box
// itself or through the static window-keyboard calls. Strict mocks stand in for the delegate, so a
// notice that no expectation covers fails the test. The fixture makes a fresh box for each test,
// and the delegate has to be detached before the scene is torn down.
class MockDelegate : public eng::EditBoxDelegate {
public:
    MOCK_METHOD(void, editBoxEditingDidBegin, (EditBox*), (override));
    MOCK_METHOD(void, editBoxEditingDidEnd, (EditBox*), (override));
    MOCK_METHOD(void, editBoxTextChanged, (EditBox*, const std::string&), (override));
    MOCK_METHOD(void, editBoxReturn, (EditBox*), (override));
};

// A 260 x 80 box centred at (300, 500), at most 5 characters.
class EditBoxTest : public uitest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        box = EditBox::create(Size(260, 80), uitest::solid(60, 60));
        ASSERT_NE(box, nullptr);
        box->setFont(uitest::fontPath(), 50);
        box->setMaxLength(5);
        box->setPlaceHolder("哥哥");
        box->setPosition(300, 500);
        layer->addChild(box);
    }
    void TearDown() override {
        // The mock delegates are locals of the test bodies and are already destroyed here, so the
        // box must drop its pointer before the scene teardown can call through it. The box is null
        // when a test has released it or creation failed.
        if (box)
            box->setDelegate(nullptr);
        SceneTest::TearDown();
    }
    // The visible label among the box's children (the text or the placeholder).
    std::string shown() const {
        for (eng::Node* child : box->getChildren()) {
            auto* label = dynamic_cast<eng::Label*>(child);
            if (label && label->isVisible())
                return label->getString();
        }
        return "";
    }

    EditBox* box = nullptr;
};

TEST_F(EditBoxTest, MaxLengthCountsCharactersNotBytes) {
    struct Case {
        const char* text;
        const char* kept;
    };
    const Case cases[] = {
        {"一二三四五", "一二三四五"},    // 15 bytes, 5 characters: whole
        {"一二三四五六", "一二三四五"},  // the sixth is refused
        {"ab一二cd", "ab一二c"},
        {"a\nb", "ab"},  // one line
        {"", ""},
    };
    // The limit of 5 comes from SetUp. "ab一二cd" is 6 characters in 10 bytes and keeps the first 5
    // characters, 9 bytes; a limit in bytes would have stopped after "ab一".
    for (const Case& c : cases) {
        box->setText(c.text);
        EXPECT_EQ(box->getText(), c.kept) << c.text;
    }
    box->setText("一二三四五六七");
    // A lower limit also trims text already in the box: five characters were kept above, three
    // remain.
    box->setMaxLength(3);
    EXPECT_EQ(box->getText(), "一二三");
    // Zero lifts the limit, so all seven characters stay.
    box->setMaxLength(0);
    box->setText("一二三四五六七");
    EXPECT_EQ(box->getText(), "一二三四五六七");
}

TEST_F(EditBoxTest, TypingStopsAtTheLimitAndTellsTheDelegateOfEachChange) {
    StrictMock<MockDelegate> delegate;
    box->setDelegate(&delegate);
    {
        // The order counts: editing ends before the return is reported. Each change passes the
        // whole text so far, not the piece typed.
        InSequence order;
        EXPECT_CALL(delegate, editBoxEditingDidBegin(box));
        EXPECT_CALL(delegate, editBoxTextChanged(box, "一二三"));
        EXPECT_CALL(delegate, editBoxTextChanged(box, "一二三四五"));
        EXPECT_CALL(delegate, editBoxTextChanged(box, "一二三四"));
        EXPECT_CALL(delegate, editBoxEditingDidEnd(box));
        EXPECT_CALL(delegate, editBoxReturn(box));
    }
    tap(Vec2(300, 500));
    ASSERT_TRUE(box->isEditing());
    EXPECT_EQ(EditBox::getEditing(), box);
    box->insertText("一二三");
    box->insertText("四五六");  // only room for two
    box->insertText("七");      // no room: no change, no notice
    box->deleteBackward();
    box->pressReturn();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(box->getText(), "一二三四");
    box->insertText("x");  // not editing any more
    EXPECT_EQ(box->getText(), "一二三四");
}

TEST_F(EditBoxTest, EditingEndsOnATouchElsewhereOrWhenTheBoxLeaves) {
    StrictMock<MockDelegate> delegate;
    box->setDelegate(&delegate);
    // Two rounds of editing, one ended by the tap at y 900, far above the box's top edge at 540,
    // the other by leaving the scene.
    EXPECT_CALL(delegate, editBoxEditingDidBegin(box)).Times(2);
    EXPECT_CALL(delegate, editBoxEditingDidEnd(box)).Times(2);
    tap(Vec2(300, 500));
    tap(Vec2(300, 900));
    EXPECT_FALSE(box->isEditing());
    tap(Vec2(300, 500));
    // Removal drops the parent's reference, so this one keeps the box alive until the checks are
    // done. Clearing the pointer afterwards keeps TearDown away from a dead box.
    box->retain();
    box->removeFromParent();
    EXPECT_EQ(EditBox::getEditing(), nullptr);
    box->release();
    box = nullptr;
}

TEST_F(EditBoxTest, SetTextDoesNotNotifyAndThePlaceholderShowsWhileEmpty) {
    StrictMock<MockDelegate> delegate;
    // With no expectations set, any notice caused by setText fails the test.
    box->setDelegate(&delegate);
    EXPECT_EQ(shown(), "哥哥");
    box->setText("优马");
    EXPECT_EQ(shown(), "优马");
    box->setText("");
    EXPECT_EQ(shown(), "哥哥");
}

TEST_F(EditBoxTest, TheBackgroundIsStretchedToTheBox) {
    ASSERT_FALSE(box->getChildren().empty());
    eng::Node* background = box->getChildrenInDrawOrder().front();
    EXPECT_EQ(background->getContentSize(), Size(260, 80));
    EXPECT_EQ(background->getPosition(), Vec2(0, 0));
}

}  // namespace

namespace {

TEST_F(EditBoxTest, TheWindowKeyboardReachesOnlyTheBoxBeingEdited) {
    // No box is being edited yet, so the text is refused and the result says so.
    EXPECT_FALSE(EditBox::handleTextInput("一"));
    EXPECT_EQ(box->getText(), "");
    tap(Vec2(300, 500));
    EXPECT_TRUE(EditBox::handleTextInput("一二"));
    // Backspace removes a whole character, all three bytes of 二, not its last byte.
    EXPECT_TRUE(EditBox::handleKey(eng::View::Key::Backspace));
    EXPECT_FALSE(EditBox::handleKey(eng::View::Key::Other));  // letters come as text, not keys
    EXPECT_EQ(box->getText(), "一");
    EXPECT_TRUE(EditBox::handleKey(eng::View::Key::Return));  // ends editing
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(EditBox::handleKey(eng::View::Key::Backspace));
    EXPECT_EQ(box->getText(), "一");
}

}  // namespace
