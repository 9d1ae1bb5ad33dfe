// Robot blocks: the message each sends, how replies are matched to the waiting blocks, and how
// threads wait for them.
#include "InterpreterFixture.h"

#include "interpreter/BlockExecuteManager.h"

namespace {

// A request passes through three states: 0 when idle, 1 once its message is out, 2 when a reply
// has been stored in the block. A reply alone does not move the script on; the next frame lets the
// thread take the value and puts the state back to 0. That is why the tests alternate reply and
// frame.
class RequestReplyTest : public InterpreterTest {};

TEST_F(RequestReplyTest, ASensorReporterSendsItsSerialAndReportsTheReplyAtTheNextStep) {
    Block* set = make(Specs::SET_VAR, {QStringLiteral("d")});
    Block* sonar = make(QStringLiteral("ValueOfUltrasonic"));
    set->setArg(1, sonar);
    script({set});
    play();
    ASSERT_EQ(sonar->ID, 3u);  // hat 1, set 2, sonar 3
    // The serial has to be changed between play, which numbers the blocks, and the first frame,
    // which writes it into the message as H.
    sonar->ID = 7;
    frame();
    ASSERT_EQ(app.sent, QStringList{QStringLiteral("{\"H\":7,\"N\":21,\"D1\":2}")});
    EXPECT_EQ(sonar->requestState, 1);
    frame();
    EXPECT_EQ(app.sent.size(), 1);  // still waiting: nothing sent again
    reply(QStringLiteral("7_35"));
    EXPECT_EQ(sonar->requestState, 2);
    frame();
    // The value stays text: "35" is not turned into a number on arrival.
    EXPECT_EQ(var("d"), QVariant(QStringLiteral("35")));
    EXPECT_EQ(sonar->requestState, 0);
    EXPECT_EQ(interp->threadCount(), 0);
}

// The part before the first underscore is the serial and the next part is the value, so "7_a_b"
// yields "a". Only lower-case true and false become Booleans. A bare "7" still completes the
// request, with an invalid value, whereas "7_" gives empty text.
TEST_F(RequestReplyTest, ReplyBodiesBecomeValuesByTheirForm) {
    const struct {
        const char* body;
        QVariant value;
        bool matched;
    } cases[] = {
        {"7_true", QVariant(true), true},          {"7_false", QVariant(false), true},
        {"7_True", QVariant(QStringLiteral("True")), true}, {"7_", QVariant(QString()), true},
        {"7_a_b", QVariant(QStringLiteral("a")), true},     {"7", QVariant(), true},
        {"0_ok", QVariant(), false},                {"99_1", QVariant(), false},
        {"abc_1", QVariant(), false},               {"", QVariant(), false},
    };
    for (const auto& c : cases) {
        Block* sonar = make(QStringLiteral("ValueOfUltrasonic"));
        sonar->ID = 7;
        // No thread runs here, so the test registers the request and sets the waiting state by
        // hand.
        interp->blockExecuteMan()->request(sonar->op, sonar);
        sonar->requestState = 1;
        reply(QString::fromLatin1(c.body));
        EXPECT_EQ(sonar->requestState == 2, c.matched) << c.body;
        if (c.matched) {
            EXPECT_EQ(sonar->response, c.value) << c.body;
        }
        // Replies that match nothing leave the block in the waiting list, so the list is emptied
        // before the block is deleted; otherwise it would keep a dangling pointer into the next
        // case.
        interp->blockExecuteMan()->clearWaitRespondDict();
        delete sonar;
    }
}

TEST_F(RequestReplyTest, ACommandWithASensorInItsSlotSendsTheSensorFirstThenItselfWithTheValue) {
    Block* move = make(QStringLiteral("movingDirection"));
    Block* sonar = make(QStringLiteral("ValueOfUltrasonic"));
    move->setArg(1, sonar);
    script({move});
    play();
    frame();
    ASSERT_EQ(app.sent.size(), 1);
    EXPECT_TRUE(app.sent[0].contains(QStringLiteral("\"N\":21"))) << app.sent[0].toStdString();
    reply(QStringLiteral("%1_150").arg(sonar->ID));
    // This frame both takes the sensor's 150 and sends the move's own message with that value in
    // it.
    frame();
    ASSERT_EQ(app.sent.size(), 2);
    EXPECT_TRUE(app.sent[1].contains(QStringLiteral("150"))) << app.sent[1].toStdString();
    EXPECT_TRUE(app.sent[1].contains(QStringLiteral("\"H\":%1").arg(move->ID)));
    // A frame without a reply shows that the thread stays on the move after sending it.
    frame();
    EXPECT_EQ(interp->threadCount(), 1);  // the move waits for its own reply
    reply(QStringLiteral("%1_ok").arg(move->ID));
    frame();
    EXPECT_EQ(interp->threadCount(), 0);
}

// Each evaluation of the condition needs a fresh answer. A false is taken and the next question
// goes out within the same frame, under the same serial; a true ends the wait without another
// message.
TEST_F(RequestReplyTest, AWaitUntilOverASensorAsksAgainAtEveryEvaluationUntilTrue) {
    Block* until = make(QStringLiteral("doWaitUntil"));
    Block* obstacle = make(QStringLiteral("ObstaclesFind"));
    until->setArg(0, obstacle);
    script({until});
    play();
    frame();
    ASSERT_EQ(app.sent.size(), 1);
    reply(QStringLiteral("%1_false").arg(obstacle->ID));
    frame();
    EXPECT_EQ(app.sent.size(), 2);  // false: asked again
    reply(QStringLiteral("%1_true").arg(obstacle->ID));
    frame();
    EXPECT_EQ(app.sent.size(), 2);
    EXPECT_EQ(interp->threadCount(), 0);
}

TEST_F(RequestReplyTest, RepliesAfterStopAreIgnoredAndTheNextPlaySendsAFreshRequest) {
    Block* move = make(QStringLiteral("stopMove"));
    script({move});
    play();
    frame();
    ASSERT_EQ(app.sent.size(), 1);
    // Stopping empties the list of waiting requests, so the reply below finds no block to
    // complete.
    runtime->stopAll();
    reply(QStringLiteral("%1_ok").arg(move->ID));
    EXPECT_EQ(move->requestState, 1);  // a stop leaves the states; the reply matched nothing
    // play sets every block's state back to 0. With the state left at 1 the block would look as if
    // it were still waiting, and no second message would go out.
    play();
    frame();
    EXPECT_EQ(app.sent.size(), 2);
}

TEST_F(RequestReplyTest, AFloodOfStrayAndDuplicateRepliesNeverAnswersTwice) {
    Block* a = make(QStringLiteral("stopMove"));
    Block* b = make(QStringLiteral("stopMove"));
    script({a, b});
    play();
    frame();
    // The serials run from 100 to 149, far above those of this three-block script, and each comes
    // twenty times.
    for (int i = 0; i < 1000; ++i) reply(QStringLiteral("%1_x").arg(i % 50 + 100));
    reply(QStringLiteral("%1_ok").arg(a->ID));
    reply(QStringLiteral("%1_ok").arg(a->ID));  // the second one finds nothing waiting
    frame();
    ASSERT_EQ(app.sent.size(), 2);
    // The first block has already finished, so this late reply must leave its state at 0 and must
    // not complete the second block, which is now the one waiting.
    reply(QStringLiteral("%1_ok").arg(a->ID));
    EXPECT_EQ(a->requestState, 0);
    reply(QStringLiteral("%1_ok").arg(b->ID));
    frame();
    EXPECT_EQ(interp->threadCount(), 0);
}

TEST_F(RequestReplyTest, PimloRepliesCompleteTheOldestRequest) {
    // The model has to be switched before any block is made, because make looks up each block in
    // the current model's table.
    useModel(QStringLiteral("Pimlo"));
    Block* left = make(QStringLiteral("LeftTrackingFind"));
    Block* right = make(QStringLiteral("RightTrackingFind"));
    Block* setL = make(Specs::SET_VAR, {QStringLiteral("l")});
    setL->setArg(1, left);
    Block* setR = make(Specs::SET_VAR, {QStringLiteral("r")});
    setR->setArg(1, right);
    script({setL});
    script({setR});
    play();
    frame();
    ASSERT_EQ(app.sent.size(), 2);
    // These replies carry no serial, so order alone decides. The left sensor's script was stepped
    // first, so "true" goes to it and "0" to the right one. The value rules still hold: "true"
    // becomes a Boolean and "0" stays text.
    reply(QStringLiteral("true"));
    reply(QStringLiteral("0"));
    frame();
    EXPECT_EQ(var("l"), QVariant(true));
    EXPECT_EQ(var("r"), QVariant(QStringLiteral("0")));
}

// Which reporters ask the robot is for the interpreter that runs them to say, by its model's
// table: another interpreter, of another model, coming and going before the blocks are made
// changes nothing.
TEST_F(RequestReplyTest, OnlyTheRunningInterpretersTableMakesAReporterWaitForTheRobot) {
    {
        // The app is declared before the interpreter that points to it, so it is destroyed after
        // it. Both are gone at the closing brace, before the first block is made.
        RecordingApp otherApp;
        const Interpreter other(&otherApp, QStringLiteral("Pimlo"));
    }
    Block* set = make(Specs::SET_VAR, {QStringLiteral("sum")});
    Block* plus = make(QStringLiteral("+"), {QStringLiteral("1"), QStringLiteral("2")});
    set->setArg(1, plus);
    Block* move = make(QStringLiteral("movingDirection"));
    Block* sonar = make(QStringLiteral("ValueOfUltrasonic"));
    move->setArg(1, sonar);
    // The set comes first, so the sum shows that the thread passed an operator and reached the
    // move in the same frame.
    script({set, move});
    play();
    frame();
    EXPECT_EQ(var("sum").toDouble(), 3);  // an operator answers at once
    EXPECT_FALSE(plus->isRequester);
    // The move waits for the sensor's value: only the question went out.
    ASSERT_EQ(app.sent, QStringList{QStringLiteral("{\"H\":%1,\"N\":21,\"D1\":2}").arg(sonar->ID)});
    EXPECT_TRUE(sonar->isRequester);
    // The move counts as a requester although its own message has not gone out yet.
    EXPECT_TRUE(move->isRequester);  // every command block
}

}  // namespace
