// The test recorder of the message service: every question must be scripted, every scripted
// answer taken; answers keyed by text go to the question they match, the others in order.
#include "support/recorder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(Recorder, KeyedAnswersGoToTheirQuestionsTheListToTheRest)
{
    ScopedRecorder rec;
    rec.answers = {MsgAnswer::Yes, MsgAnswer::Ok};
    rec.AnswerTo("delete the unused", MsgAnswer::Cancel);
    rec.AnswerTo("Save changes", MsgAnswer::No);
    const struct {
        const char* text;
        MsgButtons buttons;
        MsgAnswer answer;
    } cases[] = {
        {"Save changes to benzene.knr?", MsgButtons::YesNo, MsgAnswer::No},
        {"Add bonds?", MsgButtons::YesNo, MsgAnswer::Yes}, // first of the list
        {"A note", MsgButtons::Ok, MsgAnswer::Ok},         // a note takes no answer
        {"Not all atom types are used - delete the unused ones?", MsgButtons::OkCancel,
         MsgAnswer::Cancel},
        {"Browse for the file?", MsgButtons::OkCancel, MsgAnswer::Ok}, // second of the list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(showmessage(c.text, "", c.buttons), c.answer);
    }
    EXPECT_TRUE(rec.answers.empty());
    EXPECT_TRUE(rec.keyed.empty());
    ASSERT_EQ(rec.log.size(), 5u);
    EXPECT_EQ(rec.log[3].answer, MsgAnswer::Cancel);
}

TEST(Recorder, AnUnscriptedQuestionFailsTheTestAndChangesNothing)
{
    const struct {
        MsgButtons buttons;
        MsgAnswer answer;
    } cases[] = {
        {MsgButtons::YesNo, MsgAnswer::No},
        {MsgButtons::OkCancel, MsgAnswer::Cancel},
        {MsgButtons::YesNoCancel, MsgAnswer::Cancel},
    };
    for (const auto& c : cases) {
        ScopedRecorder rec;
        rec.AnswerTo("another question", MsgAnswer::Yes);
        MsgAnswer answer = MsgAnswer::Ok;
        EXPECT_NONFATAL_FAILURE(answer = showmessage("Replace the data set?", "", c.buttons),
                                "unscripted question");
        EXPECT_EQ(answer, c.answer);
        rec.keyed.clear(); // not the subject here
    }
}

TEST(Recorder, AnswersLeftOverFailTheTestWhenTheRecorderGoes)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScopedRecorder rec;
            rec.answers = {MsgAnswer::Ok};
        },
        "left over");
    EXPECT_NONFATAL_FAILURE(
        {
            ScopedRecorder rec;
            rec.AnswerTo("Save changes", MsgAnswer::No);
            rec.answers = {MsgAnswer::Yes};
            showmessage("Save the force field?", "", MsgButtons::YesNo); // takes Yes
        },
        "\"Save changes\" was never asked for");
    // Checked between cases too, and then forgotten.
    ScopedRecorder rec;
    rec.answers = {MsgAnswer::Yes};
    EXPECT_NONFATAL_FAILURE(rec.CheckAllAnswersTaken(), "left over");
    EXPECT_TRUE(rec.answers.empty());
}
